// The queue of scripted message-box answers ("ok", "cancel", "yes", "no").
#pragma once

#include <string>

#include "platform/types.h"

class Device;

bool QueueAnswer(Device& device, const std::string& answer);
// The oldest queued answer, removed from the queue; empty when none.
std::string TakeQueuedAnswer(Device& device);
// The button a box with `flags` returns for a queued answer: the answer
// when the box has that button, its default button otherwise.
int AnswerFor(platform::DWORD flags, const std::string& queued);
std::string AnswerName(int answer);
bool IsAnswerName(const std::string& text);
