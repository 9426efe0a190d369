// Message boxes of a headless run: never shown, never blocking. Each is
// journaled and answered with the next queued answer that fits its buttons,
// or with its default button.
#include "common/wstring.h"
#include "device/device.h"
#include "device/message_box_answers.h"
#include "device/simulated_ports.h"

using namespace platform;

namespace {

class HeadlessMessageBoxes final : public MessageBoxPort {
public:
    explicit HeadlessMessageBoxes(Device& device) : device_(device) {}

    int MessageBoxW(HWND owner, const WideText& text, const WideText& caption, DWORD flags) override {
        std::string queued = TakeQueuedAnswer(device_);
        int answer = AnswerFor(flags, queued);
        device_.Journal("messagebox", {{"text", JsonString(ToUtf8(text))},
                                       {"caption", JsonString(ToUtf8(caption))},
                                       {"flags", std::to_string(flags)},
                                       {"owner", std::to_string(owner)},
                                       {"answer", JsonString(AnswerName(answer))}});
        return answer;
    }

private:
    Device& device_;
};

}  // namespace

std::unique_ptr<MessageBoxPort> MakeHeadlessMessageBoxes(Device& device) {
    return std::make_unique<HeadlessMessageBoxes>(device);
}
