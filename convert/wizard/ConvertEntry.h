#pragma once
// The library's entry points. Each runs its wizard modally on the caller's
// thread and answers 0 whatever happened; the caller brackets the call with
// HostMethod_ChangeUIState 0 and 1.
#include "ConvertInfo.h"

int WriteConvertFile(tagWRITECONVINFO* info);
int ReadConvertFile(tagREADCONVINFO* info);
