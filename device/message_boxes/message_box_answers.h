// The queue of scripted message-box answers ("ok", "cancel", "yes", "no").
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

class Device;

bool QueueAnswer(Device& device, const std::string& answer);
// The oldest queued answer, removed from the queue; empty when none.
std::string TakeQueuedAnswer(Device& device);
// The button a box with `flags` returns for a queued answer: the answer
// when the box has that button, its default button otherwise.
int AnswerFor(platform::DWORD flags, const std::string& queued);
// The buttons of a box with `flags`, left to right, and the default one.
std::vector<int> MessageBoxButtons(platform::DWORD flags);
int DefaultAnswer(platform::DWORD flags);
std::string AnswerName(int answer);
// The button an answer name stands for; 0 for none.
int AnswerId(const std::string& name);
bool IsAnswerName(const std::string& text);
