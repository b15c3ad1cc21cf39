#pragma once

class QApplication;

// Names, version, the icon every window shows, French locale and Qt's own
// French translations.
void setUpApplication(QApplication& application);
