// The help viewer's window: the page in a text browser of the device's
// screen size, scrolled to its anchor. A module of its own, loaded only by
// a windowed viewer.
#include <QApplication>
#include <QTextBrowser>
#include <QUrl>

#include "device/help/help_viewer.h"

extern "C" __attribute__((visibility("default"))) int TriluneShowHelpPage(const char* hostPath, const char* anchor,
                                                                            int width, int height) {
    static int argc = 1;
    static char name[] = "peghelp";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QTextBrowser browser;
    browser.setWindowTitle(QStringLiteral("Help"));
    browser.setSource(QUrl::fromLocalFile(QString::fromUtf8(hostPath)));
    if (anchor && *anchor) browser.scrollToAnchor(QString::fromUtf8(anchor));
    browser.resize(width, height);
    browser.show();
    return app.exec();
}
