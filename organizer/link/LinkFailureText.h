#pragma once
// The words the organizer link shows when a send or a receive fails: the
// cause, never a bare code where the cause is known. Texts are UTF-8.
#include "SydLinkWnd.h"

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

// After the user stopped a send with 中断: handed tells whether the data
// block had gone to the engine, answer is the engine's answer to it, and
// aborted the result of the abort (Abort()). Says whether the organizer
// has the data, may have it, or has not.
std::string SendStoppedText(bool handed, CSydLinkWnd::SendAnswer answer, int aborted);

// After the user stopped a receive and the engine did not answer the stop
// (the line was dropped).
std::string ReceiveStoppedText();

// After a received chunk could not be kept (no memory for the text, or a
// text past 4 GB): the receive stopped and nothing of it was registered;
// engineLetGo tells that the engine did not answer the stop.
std::string ReceiveNotKeptText(bool engineLetGo);

// A send asked for while another exchange with the organizer still runs.
std::string ExchangeBusyText();

// After the user stopped the registration of received text: stored counts
// the records registered before it stopped.
std::string RegisterStoppedText(int stored);
