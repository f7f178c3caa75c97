# Precompiled headers: the Qt and standard headers that nearly every file of
# a layer includes are parsed once per layer instead of once per file. The
# sanitized test build spends most of its time in these headers.
set(TABULOMAT_PCH_JADRO
  <QByteArray> <QByteArrayView> <QDir> <QElapsedTimer> <QFile> <QFileInfo> <QHash>
  <QList> <QLocale> <QObject> <QRegularExpression> <QString> <QStringList>
  <algorithm> <array> <cstring> <functional> <memory> <optional> <utility> <vector>)
set(TABULOMAT_PCH_OKNA
  <QAction> <QApplication> <QComboBox> <QDialog> <QHeaderView> <QLabel> <QMenu>
  <QPushButton> <QTabWidget> <QTableView> <QTimer> <QToolButton> <QVBoxLayout>
  <Qsci/qsciscintilla.h>)
set(TABULOMAT_PCH_TESTY <QTest> <QTemporaryDir> <QProcess>)

function(tabulomat_pch cil)
  if(TABULOMAT_PCH)
    target_precompile_headers(${cil} PRIVATE ${ARGN})
  endif()
endfunction()

# A target of the same flags takes its precompiled headers from another one.
function(tabulomat_pch_od cil darce)
  if(TABULOMAT_PCH)
    target_precompile_headers(${cil} REUSE_FROM ${darce})
  endif()
endfunction()
