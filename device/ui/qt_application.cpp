#include "device/ui/qt_application.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "device/core/windowed_run.h"

namespace {

// Qt's own chatter (a missing runtime folder, font fallbacks) would mix
// with a tool's one-line errors; only its fatal messages get through.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

void EnsureQtApplication() {
    if (QCoreApplication::instance()) return;
    // A windowed run shows its windows on the host's display.
    if (!std::getenv("QT_QPA_PLATFORM") && !WindowedRun()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(QuietMessages);
    static int argc = 1;
    static char name[] = "trilune-ui";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own globals (input devices) may be gone
    // before a static application object would be.
    new QApplication(argc, argv);
    // No main event loop runs here, only those of boxes and dialog windows:
    // a closed last window must not make the ones that follow return at once.
    QApplication::setQuitOnLastWindowClosed(false);
}

QStringList DeviceFontFamilies(const QString& face) {
    QStringList families;
    if (!face.isEmpty()) families << face;
    families << "Tahoma" << "Nimbus Sans" << "Liberation Sans" << "DejaVu Sans Condensed" << "DejaVu Sans";
    return families;
}
