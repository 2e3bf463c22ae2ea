#ifndef VYKDATDATEIAUSWAEHLEN_H
#define VYKDATDATEIAUSWAEHLEN_H

#include <QDialog>
#include <QString>

namespace Ui {
class VykDatDateiAuswaehlen;
}

// Lists the files with one extension in one directory, marks the one in use
// and lets the user pick one. After exec() the caller reads DateiNummer (-1:
// nothing chosen) and DateiName.
class VykDatDateiAuswaehlen : public QDialog
{
    Q_OBJECT
public:
    // `unbenutzt` has no effect. `datei` is the name in use (preselected when
    // listed), `anzeige` the directory as the user knows it, `verzeichnis`
    // the directory listed, `endung` the extension without its dot.
    VykDatDateiAuswaehlen(QWidget* parent, const QString& titel, int unbenutzt, const QString& datei,
                          const QString& anzeige, const QString& verzeichnis, const QString& endung);
    ~VykDatDateiAuswaehlen() override;

    int DateiNummer = -1;
    QString DateiName;
    QString Verzeichnis;
    QString VerzeichnisAnzeige;
    QString Dateifilter;

    Ui::VykDatDateiAuswaehlen* ui;

private slots:
    void SlotOK();
};

#endif
