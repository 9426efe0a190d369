// Message boxes on the device. Headless (the default) they are never shown
// and never block: each is answered with the next queued answer that fits
// its buttons, or with its default button. In a windowed run a person
// answers a real box; when it cannot be shown (no display) the box is
// answered as a headless one, and a line on stderr says so. Either way every
// box is journaled with the answer it got.
#include <cstdio>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/message_boxes/message_box_answers.h"
#include "device/message_boxes/message_box_window.h"
#include "device/core/simulated_ports.h"
#include "device/core/windowed_run.h"

using namespace platform;

namespace {

class DeviceMessageBoxes final : public MessageBoxPort {
public:
    explicit DeviceMessageBoxes(Device& device) : device_(device) {}

    int MessageBoxW(HWND owner, const WideText& text, const WideText& caption, DWORD flags) override {
        std::optional<int> shown;
        if (WindowedRun()) {
            shown = ShowWindowedMessageBox(text, caption, flags);
            if (!shown) std::fprintf(stderr, "trilune: a message box could not be shown; answered as headless\n");
        }
        int answer = shown ? *shown : AnswerFor(flags, TakeQueuedAnswer(device_));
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

std::unique_ptr<MessageBoxPort> MakeSimulatedMessageBoxes(Device& device) {
    return std::make_unique<DeviceMessageBoxes>(device);
}
