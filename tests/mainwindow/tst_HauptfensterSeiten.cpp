#include "FensterPruefung.h"
#include "VykDatEmpfang.h"
#include "VykWelt.h"
#include "Vyk_Manager.h"
#include "platform/Schriften.h"

#include <QScrollArea>
#include <QTabWidget>
#include <QToolBox>
#include <QtTest>

// The main window as the operator sees it, page by page: every tab of the
// window and every inner tab and tool-box page below it, switched through
// at the window's fixed size, with the panels inside the tab pages where
// the window places them. Three tabs are left out: they hold windows of
// their own that are checked where they are built, "F8 - Konfiguration" by
// tst_KonfigurationFenster, "Verwaltung / Statusanzeigen" by the status
// window's test and "Anlage-Daten" by tst_AnlageDaten.
class tst_HauptfensterSeiten : public QObject
{
    Q_OBJECT

    std::unique_ptr<VykWelt> welt;
    Vyk_Manager* f = nullptr;

    // The tab widget or tool box that shows `seite` as one of its pages.
    static QWidget* Behaelter(QWidget* seite)
    {
        QWidget* w = seite->parentWidget();
        for (int stufe = 0; w && stufe < 3; ++stufe, w = w->parentWidget()) {
            if (auto* t = qobject_cast<QTabWidget*>(w))
                return t->indexOf(seite) >= 0 ? t : nullptr;
            if (auto* b = qobject_cast<QToolBox*>(w))
                return b->indexOf(seite) >= 0 ? b : nullptr;
        }
        return nullptr;
    }

    // The page of a tab widget or tool box that `w` lies on.
    static QWidget* SeiteVon(QWidget* w)
    {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (Behaelter(p))
                return p;
        return nullptr;
    }

    // The page's tab or item text, with its object name where the form
    // gives two pages of one container the same text.
    static QString SeitenText(QWidget* seite)
    {
        QWidget* b = Behaelter(seite);
        auto* t = qobject_cast<QTabWidget*>(b);
        auto* k = qobject_cast<QToolBox*>(b);
        const auto text = [&](int i) { return t ? t->tabText(i) : k->itemText(i); };
        const int n = t ? t->count() : k->count();
        const QString eigener = text(t ? t->indexOf(seite) : k->indexOf(seite));
        int gleiche = 0;
        for (int i = 0; i < n; ++i)
            gleiche += text(i) == eigener;
        return gleiche > 1 ? eigener + QStringLiteral(" (") + seite->objectName() + QLatin1Char(')') : eigener;
    }

    // Every way down from `seite` to a page with no pages inside: each
    // tab widget and tool box on a page has each of its pages visited.
    static void Wege(QWidget* seite, const QVariantList& bisher, const QString& name)
    {
        QList<QWidget*> innen;
        for (QWidget* w : seite->findChildren<QWidget*>())
            if ((qobject_cast<QTabWidget*>(w) || qobject_cast<QToolBox*>(w)) && SeiteVon(w) == seite)
                innen << w;
        if (innen.isEmpty()) {
            QTest::newRow(qPrintable(name)) << bisher;
            return;
        }
        for (QWidget* b : innen) {
            auto* t = qobject_cast<QTabWidget*>(b);
            auto* k = qobject_cast<QToolBox*>(b);
            const int n = t ? t->count() : k->count();
            for (int i = 0; i < n; ++i) {
                QWidget* s = t ? t->widget(i) : k->widget(i);
                Wege(s, bisher + QVariantList{QVariant::fromValue<QObject*>(s)},
                     name + QStringLiteral(" / ") + SeitenText(s));
            }
        }
    }

    static void Zeigen(QWidget* seite)
    {
        QWidget* b = Behaelter(seite);
        if (auto* t = qobject_cast<QTabWidget*>(b))
            t->setCurrentWidget(seite);
        else
            qobject_cast<QToolBox*>(b)->setCurrentWidget(seite);
    }

private slots:
    void initTestCase()
    {
        Schriften::Einrichten();
        welt = std::make_unique<VykWelt>();
        f = welt->bauen(true);
        // The status line as after a failed transfer: the error text, the
        // part labels and the "Diagnose" button all showing.
        f->DatEmpfang->DatTeileStatusAnzeigen();
        QVERIFY(f->ui.pushButtonDiagnoseDateifehler->isVisibleTo(f));
        QVERIFY(f->ui.textLabelBTR_OK->isVisibleTo(f));
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
    }

    void cleanupTestCase() { welt.reset(); }

    void everyPageShowsItsTexts_data()
    {
        QTest::addColumn<QVariantList>("seiten");
        const QList<QWidget*> andere{f->ui.tab_Konfiguration, f->ui.tab_Statusanzeigen, f->ui.tab_AnlageDaten};
        QTabWidget* tabs = f->ui.tabWidget2;
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget* s = tabs->widget(i);
            if (!andere.contains(s))
                Wege(s, QVariantList{QVariant::fromValue<QObject*>(s)}, tabs->tabText(i));
        }
    }
    void everyPageShowsItsTexts()
    {
        QFETCH(QVariantList, seiten);
        for (const QVariant& s : seiten)
            Zeigen(qobject_cast<QWidget*>(s.value<QObject*>()));
        // Tool boxes lay out their pages on the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        QString bild = QString::fromUtf8(QTest::currentDataTag());
        bild.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        QVERIFY(FensterPruefung::BildAblegen(f, QStringLiteral("hauptfenster_") + bild));
        VYK_FENSTER_PRUEFEN(f);
    }
};

QTEST_MAIN(tst_HauptfensterSeiten)
#include "tst_HauptfensterSeiten.moc"
