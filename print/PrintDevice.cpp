/*
 * Falls back to a general printer message when the device names no cause.
 */
#include "PrintDevice.h"

#include "CodePage.h"

std::string PrinterFailureText(const CPrintJobDevice& device) {
  const std::string text = device.FailureText();
  return text.empty() ? Utf8ToCp932("プリンターが使えません") : text;
}
