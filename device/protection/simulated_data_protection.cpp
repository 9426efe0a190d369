// Data protection: authenticated encryption (XChaCha20-Poly1305) under the
// device's own secret, kept in device.key (mode 0600, made on first use), so
// a blob opens on this device only, in any of its processes, and a damaged
// or foreign blob fails. The extra entropy and the description are bound to
// the blob. Protect and unprotect are journaled without their contents.
//
// Blob: "TPB1", description length (2 bytes) and UTF-8 text, nonce, sealed data.
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/core/simulated_ports.h"
#include "device/protection/device_key.h"

using namespace platform;

namespace {

constexpr char kMagic[4] = {'T', 'P', 'B', '1'};
constexpr std::size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;

bool ReadKey(const std::string& path, unsigned char* key) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ssize_t got = read(fd, key, kKeyBytes);
    close(fd);
    return got == static_cast<ssize_t>(kKeyBytes);
}

// The device's secret; made at first use. Two processes making it at once
// agree on whichever was linked into place first.
bool DeviceKey(const Device& device, unsigned char* key) {
    std::string path = device.Folder() + "/device.key";
    if (ReadKey(path, key)) return true;
    std::string temp = path + ".new." + std::to_string(getpid());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    unsigned char fresh[kKeyBytes];
    randombytes_buf(fresh, sizeof fresh);
    bool written = write(fd, fresh, sizeof fresh) == static_cast<ssize_t>(sizeof fresh) && fsync(fd) == 0;
    close(fd);
    sodium_memzero(fresh, sizeof fresh);
    if (written) link(temp.c_str(), path.c_str());
    unlink(temp.c_str());
    return ReadKey(path, key);
}

// The magic, the description and its end, and the entropy, laid out in a
// buffer sized once.
Bytes AssociatedData(const std::string& description, const Bytes& entropy) {
    Bytes data(sizeof kMagic + description.size() + 1 + entropy.size());
    auto at = std::copy(std::begin(kMagic), std::end(kMagic), data.begin());
    at = std::copy(description.begin(), description.end(), at);
    *at++ = 0;
    std::copy(entropy.begin(), entropy.end(), at);
    return data;
}

class DeviceDataProtection final : public DataProtectionPort {
public:
    explicit DeviceDataProtection(Device& device) : device_(device) {}

    bool CryptProtectData(const Bytes& data, const WideText& description, const Bytes& entropy, DWORD flags,
                          Bytes* blob) override {
        unsigned char key[kKeyBytes];
        bool ok = CryptoReady() && DeviceKey(device_, key);
        std::string text = ToUtf8(description);
        if (ok && text.size() <= 0xFFFF) {
            Bytes ad = AssociatedData(text, entropy);
            Bytes out(kMagic, kMagic + 4);
            out.push_back(static_cast<std::uint8_t>(text.size() & 0xFF));
            out.push_back(static_cast<std::uint8_t>(text.size() >> 8));
            out.insert(out.end(), text.begin(), text.end());
            std::size_t nonceAt = out.size();
            out.resize(nonceAt + kNonceBytes + data.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES);
            randombytes_buf(out.data() + nonceAt, kNonceBytes);
            unsigned long long sealed = 0;
            crypto_aead_xchacha20poly1305_ietf_encrypt(out.data() + nonceAt + kNonceBytes, &sealed, data.data(),
                                                       data.size(), ad.data(), ad.size(), nullptr,
                                                       out.data() + nonceAt, key);
            *blob = std::move(out);
        } else {
            ok = false;
        }
        sodium_memzero(key, sizeof key);
        device_.Journal("protect", {{"call", JsonString("CryptProtectData")}, {"description", JsonString(text)},
                                    {"flags", std::to_string(flags)}, {"result", ok ? "true" : "false"}});
        return ok;
    }

    bool CryptUnprotectData(const Bytes& blob, const Bytes& entropy, DWORD flags, Bytes* data) override {
        bool ok = Open(blob, entropy, data);
        device_.Journal("protect", {{"call", JsonString("CryptUnprotectData")}, {"flags", std::to_string(flags)},
                                    {"size", std::to_string(blob.size())}, {"result", ok ? "true" : "false"}});
        return ok;
    }

private:
    bool Open(const Bytes& blob, const Bytes& entropy, Bytes* data) {
        if (!CryptoReady() || blob.size() < 6 || std::memcmp(blob.data(), kMagic, 4) != 0) return false;
        std::size_t textSize = blob[4] | (blob[5] << 8);
        std::size_t nonceAt = 6 + textSize;
        if (blob.size() < nonceAt + kNonceBytes + crypto_aead_xchacha20poly1305_ietf_ABYTES) return false;
        std::string text(blob.begin() + 6, blob.begin() + static_cast<long>(nonceAt));
        Bytes ad = AssociatedData(text, entropy);
        unsigned char key[kKeyBytes];
        if (!DeviceKey(device_, key)) return false;
        std::size_t sealedAt = nonceAt + kNonceBytes;
        Bytes plain(blob.size() - sealedAt - crypto_aead_xchacha20poly1305_ietf_ABYTES);
        unsigned long long plainSize = 0;
        int opened = crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &plainSize, nullptr,
                                                                blob.data() + sealedAt, blob.size() - sealedAt,
                                                                ad.data(), ad.size(), blob.data() + nonceAt, key);
        sodium_memzero(key, sizeof key);
        if (opened != 0) return false;
        plain.resize(plainSize);
        *data = std::move(plain);
        return true;
    }

    Device& device_;
};

}  // namespace

bool CryptoReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::unique_ptr<DataProtectionPort> MakeSimulatedDataProtection(Device& device) {
    return std::make_unique<DeviceDataProtection>(device);
}

std::string DeviceKeyProblem(const Device& device) {
    std::string path = device.Folder() + "/device.key";
    struct stat file {};
    if (stat(path.c_str(), &file) != 0) return errno == ENOENT ? "" : path + ": " + std::strerror(errno);
    unsigned char key[kKeyBytes];
    bool readable = ReadKey(path, key);
    sodium_memzero(key, sizeof key);
    if (!S_ISREG(file.st_mode) || file.st_size != static_cast<off_t>(kKeyBytes)) {
        return "the device's key file " + path + " is damaged (" + std::to_string(file.st_size) + " bytes where " +
               std::to_string(kKeyBytes) + " belong)";
    }
    return readable ? "" : "the device's key file " + path + " cannot be read";
}
