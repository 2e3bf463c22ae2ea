/*
 * Fills a fixed-size chooser with one directory's files of one extension and preselects the file
 * in use by a case-insensitive name match. OK stores the current row and its text and accepts.
 * When no file is listed, an error is shown and OK is disabled.
 */
#include "VykDatDateiAuswaehlen.h"

#include "seams/Dialoge.h"
#include "ui_VykDatDateiAuswaehlen.h"

#include <QDirIterator>
#include <QFileInfo>

VykDatDateiAuswaehlen::VykDatDateiAuswaehlen(QWidget* parent, const QString& titel, int, const QString& datei,
                                             const QString& anzeige, const QString& verzeichnis,
                                             const QString& endung)
    : QDialog(parent)
    , ui(new Ui::VykDatDateiAuswaehlen)
{
    ui->setupUi(this);
    const QSize groesse = size();
    setGeometry(200, 200, groesse.width(), groesse.height());
    setFixedSize(groesse);
    setWindowTitle(titel);

    DateiName = datei;
    VerzeichnisAnzeige = anzeige;
    Verzeichnis = verzeichnis;
    // Endung "dat" gives the filter "*.dat"; the same string also appears in the error text below.
    Dateifilter = QStringLiteral("*.") + endung;
    ui->label_Verzeichniss->setText(VerzeichnisAnzeige);
    DateiNummer = -1;
    connect(ui->pushButtonOK, &QPushButton::clicked, this, &VykDatDateiAuswaehlen::SlotOK);

    // In the order the directory delivers its entries; not sorted.
    QDirIterator it(Verzeichnis, QStringList{Dateifilter}, QDir::Files);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = info.fileName();
        ui->listWidget->addItem(name);
        // When several names match case-insensitively, the last one listed stays current.
        if (name.compare(DateiName, Qt::CaseInsensitive) == 0)
            ui->listWidget->setCurrentRow(ui->listWidget->count() - 1);
    }

    if (ui->listWidget->count() == 0) {
        Dialoge::Zeigen(this, Dialoge::Kritisch, QStringLiteral("Fehler"),
                        QStringLiteral("Im Verzeichniss <") + VerzeichnisAnzeige
                            + QStringLiteral("> konnten keine Dateien mit der Endung <") + Dateifilter
                            + QStringLiteral("> gefunden werden."));
        // The dialog still opens after the message; DateiNummer stays at the -1 set above.
        ui->pushButtonOK->setEnabled(false);
    }
}

VykDatDateiAuswaehlen::~VykDatDateiAuswaehlen()
{
    delete ui;
}

void VykDatDateiAuswaehlen::SlotOK()
{
    // No entry, or entries but none current: nothing to take, stay open.
    const int zeile = ui->listWidget->currentRow();
    if (ui->listWidget->count() == 0 || zeile < 0) {
        DateiNummer = -1;
        DateiName.clear();
        return;
    }
    // The row index follows directory order, so it matches the list as shown, not any sorted
    // order.
    DateiNummer = zeile;
    DateiName = ui->listWidget->item(zeile)->text();
    accept();
}
