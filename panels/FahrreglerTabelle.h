#ifndef FAHRREGLERTABELLE_H
#define FAHRREGLERTABELLE_H

#include <QObject>
#include <QStringList>

class FahrreglerEintrag;
class QTableWidget;
class VykDaten;

// The table of every registered throttle on the throttle page: one row per
// throttle in use, filled on the table tick, sorted once by a header click.
// It keeps which throttle each row shows, so that a click on a row can
// select it; selecting is the page's command, not the table's.
class FahrreglerTabelle : public QObject
{
    Q_OBJECT
public:
    static constexpr int Spalten = 21;
    // Rows the row map holds: more than there are throttles.
    static constexpr int Zeilen = 401;

    // Sets up the columns and the header of `tabelle`, which stays the
    // caller's widget.
    explicit FahrreglerTabelle(QTableWidget* tabelle, QObject* parent = nullptr);

    // The table tick: one row per throttle in use, in number order.
    void Erneuern(const VykDaten& d);

    // Throttle number shown in row `zeile` (0-based), 0 for none.
    int Fahrregler(int zeile) const;

    // While the table fills or sorts its rows the current cell moves without
    // the operator having clicked.
    bool Beschaeftigt() const { return mLaeuft; }

    // The cells of one throttle's row.
    static QStringList Zellen(int nr, const FahrreglerEintrag& f);

signals:
    // The number of throttles in use changed.
    void AnzahlGeaendert();

private slots:
    void KopfGeklickt(int spalte);

private:
    void ZeileFuellen(int zeile, int nr, const FahrreglerEintrag& f);
    void ZeilenAusTabelle();
    void ZeilenLeeren();

    QTableWidget* mTabelle;
    int mZeilen[Zeilen];
    bool mLaeuft = false;
    int mSortierSpalte = -1;
    Qt::SortOrder mSortierFolge = Qt::AscendingOrder;
};

#endif
