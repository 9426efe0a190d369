// WString: the UTF-16 text value of every deliverable.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// A string of the running module's string table, by number.
struct StringResource {
    unsigned id;
};

class WString {
public:
    WString();
    WString(const char16_t* text);  // NOLINT: literals convert as on the platform
    WString(std::u16string_view text);
    // From narrow text in the system's ANSI code page (Windows-1252).
    static WString FromAnsi(std::string_view text);
    // From UTF-8, for texts that come from our own tools and tests.
    static WString FromUtf8(std::string_view text);
    static WString Decimal(long long number);
    // The string resource; empty when the module has no such string.
    explicit WString(StringResource resource);

    const char16_t* c_str() const { return text_->c_str(); }
    std::u16string_view View() const { return *text_; }
    const std::u16string& Text() const { return *text_; }
    std::size_t Length() const { return text_->size(); }
    bool IsEmpty() const { return text_->empty(); }

    // Exact, case-sensitive search; returns the position or -1.
    long Find(std::u16string_view part, std::size_t from = 0) const;
    bool Contains(std::u16string_view part) const { return Find(part) >= 0; }
    // Start and count are clamped to the text.
    WString Mid(std::size_t start, std::size_t count = std::u16string::npos) const;

    WString& Append(std::u16string_view part);
    WString& operator+=(std::u16string_view part) { return Append(part); }

    std::string ToUtf8() const;

    friend bool operator==(const WString& a, const WString& b) { return *a.text_ == *b.text_; }
    friend bool operator==(const WString& a, std::u16string_view b) { return *a.text_ == b; }
    friend bool operator==(const WString& a, const char16_t* b) { return b && *a.text_ == b; }

    // True when this and `other` share one buffer (copies do until written).
    bool SharesBufferWith(const WString& other) const { return text_ == other.text_; }

private:
    explicit WString(std::shared_ptr<const std::u16string> text) : text_(std::move(text)) {}
    std::shared_ptr<const std::u16string> text_;
};

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
