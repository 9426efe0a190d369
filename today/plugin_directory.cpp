// The module's own file name and the separator before it are dropped; a
// path without a separator has no folder and gives the empty text.
#include "today/plugin_directory.h"

WString PluginDirectory(const WString& modulePath) {
    std::size_t separator = modulePath.View().rfind(u'\\');
    if (separator == std::u16string_view::npos) return WString();
    return modulePath.Mid(0, separator);
}
