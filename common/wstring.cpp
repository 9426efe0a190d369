// Copies share one immutable buffer; writing makes a private copy first, so a
// copy never sees another copy's change. The empty text is one shared buffer.
#include "common/wstring.h"

#include <algorithm>

#include "platform/resources.h"

namespace {

// The local static is built on the first call, so a WString constructed during static
// initialization elsewhere finds it ready. The constructors here start from this buffer or a new
// one, which is why the methods use text_ without a null test.
const std::shared_ptr<const std::u16string>& EmptyBuffer() {
    static const auto empty = std::make_shared<const std::u16string>();
    return empty;
}

std::shared_ptr<const std::u16string> Buffer(std::u16string text) {
    if (text.empty()) return EmptyBuffer();
    return std::make_shared<const std::u16string>(std::move(text));
}

// Windows-1252 bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

WString::WString() : text_(EmptyBuffer()) {}
WString::WString(const char16_t* text) : text_(text ? Buffer(text) : EmptyBuffer()) {}
// Takes the view's full length, null characters included, while the pointer constructor stops at
// the first one.
WString::WString(std::u16string_view text) : text_(Buffer(std::u16string(text))) {}

// The platform copies at most the buffer less its terminator; a text that
// fills the buffer may have been cut, so the buffer grows and it is asked again.
WString::WString(StringResource resource) : text_(EmptyBuffer()) {
    constexpr std::size_t kStep = 256;
    platform::WideText text;
    for (std::size_t buffer = kStep;; buffer += kStep) {
        int copied = platform::Resources().LoadStringW(platform::kNoModule, resource.id, buffer, &text);
        // Failure in a later round also ends here and gives the empty text, not the cut one read
        // before.
        if (copied <= 0) return;
        // With 256, a copy of 254 is complete; 255 may be cut, so 512 is tried, and 255 < 511 then
        // ends the loop.
        if (static_cast<std::size_t>(copied) < buffer - 1) break;
    }
    text_ = Buffer(std::move(text));
}

WString WString::FromAnsi(std::string_view text) {
    std::u16string wide;
    wide.reserve(text.size());
    // Unsigned matters: a signed 0x80 would be negative, miss the table range and widen to a wrong
    // character.
    for (unsigned char c : text) {
        wide.push_back(c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : char16_t(c));
    }
    return WString(Buffer(std::move(wide)));
}

WString WString::FromUtf8(std::string_view text) { return WString(Buffer(::FromUtf8(text))); }

WString WString::Decimal(long long number) {
    std::string digits = std::to_string(number);
    return WString(Buffer(std::u16string(digits.begin(), digits.end())));
}

long WString::Find(std::u16string_view part, std::size_t from) const {
    std::size_t at = text_->find(part, from);
    return at == std::u16string::npos ? -1 : static_cast<long>(at);
}

WString WString::Mid(std::size_t start, std::size_t count) const {
    // Clamping start first keeps the subtraction below from wrapping. For "abc", start 2 and count
    // 5 give "c"; start 9 gives the empty text.
    start = std::min(start, text_->size());
    count = std::min(count, text_->size() - start);
    if (start == 0 && count == text_->size()) return *this;
    return WString(Buffer(text_->substr(start, count)));
}

WString& WString::Append(std::u16string_view part) {
    if (part.empty()) return *this;
    std::u16string joined;
    joined.reserve(text_->size() + part.size());
    // Joined in a separate string before text_ is replaced, so `part` may be a view into this same
    // text.
    joined.append(*text_).append(part);
    text_ = Buffer(std::move(joined));
    return *this;
}

std::string WString::ToUtf8() const { return ::ToUtf8(*text_); }

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the low half is then
            // skipped.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            // Half a surrogate pair has no UTF-8 form, so it becomes the replacement character and
            // does not survive a round trip.
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // U+20AC becomes E2 82 AC.
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = text[i];
        // The lead byte tells how many bytes follow; 4 marks one that cannot start a character
        // (0x80 to 0xC1, 0xF5 and up).
        std::size_t extra = lead < 0x80 ? 0 : lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 && lead < 0xF0 ? 2
                          : lead >= 0xC2 && lead < 0xE0 ? 1 : 4;
        char32_t c = 0xFFFD;
        // A failed sequence uses up one byte only, and decoding resumes at the next: E2 82 at the
        // end of the text yields two replacement characters.
        std::size_t used = 1;
        if (extra == 0) {
            c = lead;
        } else if (extra < 4) {
            // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 following
            // bytes.
            char32_t v = lead & (0x3F >> extra);
            std::size_t k = 1;
            for (; k <= extra && i + k < text.size(); ++k) {
                unsigned char next = text[i + k];
                if ((next & 0xC0) != 0x80) break;
                v = (v << 6) | (next & 0x3F);
            }
            // k gets to extra + 1 only when no following byte was missing or malformed; surrogates
            // and values past 0x10FFFF are refused too.
            if (k == extra + 1 && v <= 0x10FFFF && !(v >= 0xD800 && v < 0xE000)) {
                c = v;
                used = extra + 1;
            }
        }
        i += used;
        if (c >= 0x10000) {
            // 0x1F600 leaves 0xF600, which splits into D83D and DE00.
            c -= 0x10000;
            out.push_back(char16_t(0xD800 + (c >> 10)));
            out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    return out;
}
