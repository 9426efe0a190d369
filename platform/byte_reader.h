// Reading little-endian values from untrusted bytes (resources, templates). Every read checks the
// length first; a failed read sets the reader's error and yields zeros, so
// a parser can read a whole record and check once.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes, std::size_t at = 0) : bytes_(bytes), at_(at) {
        if (at_ > bytes_.size()) Fail();
    }

    bool Ok() const { return ok_; }
    std::size_t Position() const { return at_; }
    std::size_t Left() const { return ok_ ? bytes_.size() - at_ : 0; }

    std::uint8_t U8() {
        if (!Need(1)) return 0;
        return bytes_[at_++];
    }
    std::uint16_t U16() {
        if (!Need(2)) return 0;
        std::uint16_t v = static_cast<std::uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
        at_ += 2;
        return v;
    }
    std::uint32_t U32() {
        std::uint32_t low = U16();
        return low | static_cast<std::uint32_t>(U16()) << 16;
    }
    std::uint16_t PeekU16() const {
        if (!ok_ || pastEnd_ || 2 > bytes_.size() - at_) return 0;
        return static_cast<std::uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
    }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

    // A null-terminated UTF-16 string; fails when the terminator is missing.
    std::u16string String() {
        std::u16string text;
        for (;;) {
            std::uint16_t c = U16();
            if (!ok_ || c == 0) return ok_ ? text : std::u16string();
            text.push_back(static_cast<char16_t>(c));
        }
    }
    std::span<const std::uint8_t> Bytes(std::size_t count) {
        if (!Need(count)) return {};
        auto part = bytes_.subspan(at_, count);
        at_ += count;
        return part;
    }
    void Skip(std::size_t count) { Bytes(count); }
    // Rounds the position up to a multiple of `unit` from the start of the
    // bytes; past the end is an error only when something more is read.
    void Align(std::size_t unit) {
        if (!ok_) return;
        std::size_t rounded = (at_ + unit - 1) / unit * unit;
        if (rounded > bytes_.size()) {
            at_ = bytes_.size();
            pastEnd_ = true;
        } else {
            at_ = rounded;
        }
    }
    void Fail() { ok_ = false; }

    // A name field of a resource or template: the word 0xFFFF and a number,
    // or a null-terminated string (empty when the field is the single word 0).
    struct NameField {
        bool isNumber = false;
        std::uint16_t number = 0;
        std::u16string text;
    };
    NameField Name() {
        NameField field;
        if (PeekU16() == 0xFFFF) {
            U16();
            field.isNumber = true;
            field.number = U16();
        } else {
            field.text = String();
        }
        return field;
    }

private:
    bool Need(std::size_t count) {
        if (!ok_ || pastEnd_ || count > bytes_.size() - at_) {
            ok_ = false;
            return false;
        }
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
    bool pastEnd_ = false;
};

}  // namespace platform
