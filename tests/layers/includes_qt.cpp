// Product code that draws with Qt: must not compile.
#include <QtWidgets/QWidget>
