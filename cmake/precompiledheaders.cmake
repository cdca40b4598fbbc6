# The Qt and standard headers nearly every file of ours includes, compiled
# once per group of targets whose compile flags agree: a precompiled header
# serves only compilations with the definitions it was made with, and each
# Qt module a target links adds one. vexa_platform_data makes the Core and
# Sql group's (vexa_core, vexa_schema, the system-definition compiler and
# the model libraries take it: cmake/headless.cmake), vexa_framework the
# Widgets group's (vexa_shell, the modules and the program take it); a
# target with other Qt modules makes its own. The test programs share one
# made with the definitions they all have (Core, Gui, Widgets, Sql), the
# model tests' programs one without the widget headers (Core, Sql): a
# definition of its own in a test program (another Qt module, a folder of
# its own) does not stop it, since no header in it reads one.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them.
set(VEXA_CORE_HEADERS
  <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QRegularExpression>
  <QSet> <QString> <QStringList> <QVariant>
  <functional> <memory> <optional> <vector>)
set(VEXA_WIDGETS_HEADERS ${VEXA_CORE_HEADERS}
  <QAction> <QApplication> <QComboBox> <QDialog> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel>
  <QLineEdit> <QMenu> <QPointer> <QTabWidget> <QTableView> <QToolBar> <QToolButton> <QVBoxLayout>
  <QWidget>)
set(VEXA_TEST_HEADERS ${VEXA_WIDGETS_HEADERS}
  <gtest/gtest.h> <QPushButton> <QSettings> <QTemporaryDir> <QTimer>)
set(VEXA_MODEL_TEST_HEADERS ${VEXA_CORE_HEADERS}
  <gtest/gtest.h> <QSettings> <QTemporaryDir> <QTimer>)
