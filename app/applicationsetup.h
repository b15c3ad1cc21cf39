#pragma once

class QApplication;
class QIcon;

// The program's icon, 16 and 32 pixels.
QIcon programIcon();

// Names, version, icon, French locale and Qt's own French translations.
void setUpApplication(QApplication& application);
