#include "FahrreglerTabelle.h"

#include "FahrreglerRegeln.h"
#include "state/FahrreglerEintrag.h"
#include "state/VykDaten.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>
#include <iterator>

namespace {

const int Spaltenbreiten[FahrreglerTabelle::Spalten] = {145, 122, 43, 20, 43, 22, 45, 45, 22, 22, 22,
                                                        22,  22,  27, 35, 22, 22, 20, 45, 20, 30};

bool Bit(quint8 byte, int bit)
{
    return (byte >> bit) & 1;
}

} // namespace

FahrreglerTabelle::FahrreglerTabelle(QTableWidget* tabelle, QObject* parent)
    : QObject(parent)
    , mTabelle(tabelle)
{
    ZeilenLeeren();
    QTableWidget* t = mTabelle;
    t->setSelectionMode(QAbstractItemView::NoSelection);
    for (int s = 0; s < Spalten; ++s)
        t->setColumnWidth(s, Spaltenbreiten[s]);
    // A header click sorts the rows once; the toolkit's continuous sorting
    // would reorder them while the table tick fills them.
    t->setSortingEnabled(false);
    t->horizontalHeader()->setSectionsClickable(true);
    t->horizontalHeader()->setSortIndicatorShown(true);
    connect(t->horizontalHeader(), &QHeaderView::sectionClicked, this, &FahrreglerTabelle::KopfGeklickt);
    // A header press would make a cell of the column current, and a current
    // cell selects its throttle: the header only sorts.
    disconnect(t->horizontalHeader(), SIGNAL(sectionPressed(int)), t, SLOT(selectColumn(int)));
    disconnect(t->horizontalHeader(), SIGNAL(sectionEntered(int)), t, nullptr);
}

void FahrreglerTabelle::ZeilenLeeren()
{
    std::fill(std::begin(mZeilen), std::end(mZeilen), 0);
}

int FahrreglerTabelle::Fahrregler(int zeile) const
{
    return zeile >= 0 && zeile < Zeilen ? mZeilen[zeile] : 0;
}

void FahrreglerTabelle::Erneuern(const VykDaten& d)
{
    if (mLaeuft)
        return;
    mLaeuft = true;

    ZeilenLeeren();
    QStringList koepfe;
    for (int i = 1; i <= 400; ++i)
        if (d.Fahrregler[i].InBenutzung)
            koepfe << FahrreglerRegeln::ZeilenKopf(i);

    QTableWidget* t = mTabelle;
    // Labels go to the rows the table has now; rows that come or go this tick
    // get theirs on the next one.
    t->setVerticalHeaderLabels(koepfe);
    const int r = t->rowCount();
    const int n = koepfe.size();
    if (r < n) {
        emit AnzahlGeaendert();
        for (int k = r; k < n; ++k)
            t->insertRow(t->rowCount());
    } else if (r > n) {
        emit AnzahlGeaendert();
        while (t->rowCount() > n)
            t->removeRow(0);
    }

    if (t->rowCount() > 0) {
        int k = 0;
        for (int i = 1; i <= 400; ++i)
            if (d.Fahrregler[i].InBenutzung) {
                ZeileFuellen(k, i, d.Fahrregler[i]);
                mZeilen[k] = i;
                ++k;
            }
    }
    mLaeuft = false;
}

QStringList FahrreglerTabelle::Zellen(int nr, const FahrreglerEintrag& f)
{
    const quint8* m17 = f.Meldung17;
    const quint8* m19 = f.Meldung19;
    const bool zurueck = Bit(m17[2], 2);
    const int a = f.Block1();
    const int b = f.Block2();
    auto flag = [](quint8 byte, int bit) { return Bit(byte, bit) ? QStringLiteral("1") : QStringLiteral("0"); };
    return {
        FahrreglerRegeln::LoknameSpalte(nr, f.Lokname()),
        FahrreglerRegeln::ZugnameSpalte(nr, f.Zugname()),
        QString::number(zurueck ? a : b),
        zurueck ? QStringLiteral("<<") : QStringLiteral(">>"),
        QString::number(zurueck ? b : a),
        flag(m17[2], 1),
        flag(m17[4], 0),
        flag(m17[4], 1),
        flag(m19[1], 2),
        flag(m19[2], 7),
        flag(m19[2], 6),
        flag(m19[1], 3),
        flag(m19[1], 1),
        flag(m17[3], 6),
        flag(m17[3], 7),
        flag(m17[3], 3),
        flag(m17[3], 0),
        flag(m17[3], 1),
        flag(m17[3], 4),
        flag(m19[1], 5),
        flag(m19[1], 0),
    };
}

void FahrreglerTabelle::ZeileFuellen(int zeile, int nr, const FahrreglerEintrag& f)
{
    const QStringList zellen = Zellen(nr, f);
    QTableWidget* t = mTabelle;
    for (int s = 0; s < Spalten; ++s) {
        QTableWidgetItem* item = t->item(zeile, s);
        if (!item) {
            item = new QTableWidgetItem;
            t->setItem(zeile, s, item);
        }
        item->setText(zellen[s]);
    }
    // The row's throttle travels with it when the rows are sorted.
    t->item(zeile, 0)->setData(Qt::UserRole, nr);
}

void FahrreglerTabelle::KopfGeklickt(int spalte)
{
    if (mLaeuft)
        return;
    mSortierFolge = (spalte == mSortierSpalte && mSortierFolge == Qt::AscendingOrder) ? Qt::DescendingOrder
                                                                                    : Qt::AscendingOrder;
    mSortierSpalte = spalte;
    // Sorting moves the current cell with its row; that is no selection.
    mLaeuft = true;
    mTabelle->sortItems(spalte, mSortierFolge);
    ZeilenAusTabelle();
    mLaeuft = false;
}

// After a sort: the row map and the row labels follow the rows.
void FahrreglerTabelle::ZeilenAusTabelle()
{
    QTableWidget* t = mTabelle;
    ZeilenLeeren();
    QStringList koepfe;
    for (int k = 0; k < t->rowCount() && k < Zeilen; ++k) {
        if (const QTableWidgetItem* item = t->item(k, 0))
            mZeilen[k] = item->data(Qt::UserRole).toInt();
        koepfe << FahrreglerRegeln::ZeilenKopf(mZeilen[k]);
    }
    t->setVerticalHeaderLabels(koepfe);
}
