#include "device/files/name_pattern.h"

#include <string>

#include "common/wstring.h"
#include "device/registry/registry_store.h"

namespace {

// File names fold their case the way registry names do.
std::u16string Folded(std::u16string_view text) { return FromUtf8(FoldName(text)); }

// Greedy match with one point to go back to: a later * makes every earlier
// one's choice final, so the work stays linear in practice.
bool Matches(std::u16string_view name, std::u16string_view pattern) {
    std::size_t n = 0, p = 0;
    std::size_t starAt = std::u16string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::u16string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

}  // namespace

bool NameMatches(std::u16string_view name, std::u16string_view pattern) {
    std::u16string foldedName = Folded(name), foldedPattern = Folded(pattern);
    if (Matches(foldedName, foldedPattern)) return true;
    std::u16string_view stem(foldedPattern);
    return stem.size() >= 2 && stem.substr(stem.size() - 2) == u".*" &&
           foldedName.find(u'.') == std::u16string::npos && Matches(foldedName, stem.substr(0, stem.size() - 2));
}
