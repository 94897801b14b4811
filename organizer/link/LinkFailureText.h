#pragma once
// The words the organizer link shows when a send or a receive fails: the
// cause, never a bare code where the cause is known. Texts are UTF-8.
#include <string>

// After a send that ended with result (not 0, not cancelled); linked tells
// whether the line to the engine still stands.
std::string SendFailureText(int result, bool linked);

// After the registration of received text stopped: cause is the
// converter's words (CP932, may be empty); stored counts the records
// registered before it stopped.
std::string RegisterFailureText(const std::string& causeCp932, int stored);

// After the line broke while text was being received.
std::string ReceiveBrokenText();
