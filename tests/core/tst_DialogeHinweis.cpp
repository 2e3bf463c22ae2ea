#include "seams/Aussenhinweise.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// The real boxes that outside input raises: the caller goes on at once, a
// kind has at most one box open, and no box takes the keyboard.
class TestDialogeHinweis : public QObject
{
    Q_OBJECT
private:
    static QList<QMessageBox*> boxen()
    {
        QList<QMessageBox*> b;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible())
                b.append(m);
        return b;
    }

    static Dialoge::Anfrage anfrage(const QString& titel, const QString& text, Dialoge::Art art = Dialoge::Warnung)
    {
        Dialoge::Anfrage a;
        a.art = art;
        a.titel = titel;
        a.text = text;
        return a;
    }

    static void zu()
    {
        Aussenhinweise::AlleSchliessen();
        QTRY_COMPARE(boxen().size(), 0);
    }

private slots:
    void cleanup() { zu(); }

    void oneOpenBoxPerKindAndNoWaiting()
    {
        using A = Aussenhinweise;
        A::Zeigen(A::ZelmRemoteOhneFahrregler, anfrage(" ZelmRemote Nr. 1", "erster"));
        QCOMPARE(boxen().size(), 1);
        QMessageBox* box = boxen().first();
        QVERIFY(!box->isModal());
        QCOMPARE(box->windowModality(), Qt::NonModal);
        QVERIFY(box->testAttribute(Qt::WA_ShowWithoutActivating));
        // Left open, it does not keep the program running after its window.
        QVERIFY(!box->testAttribute(Qt::WA_QuitOnClose));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->buttons().first()->text(), QString("OK"));
        QCOMPARE(A::Offen(), 1);

        // The same kind while it is open: the same box, with the newest
        // title, text and icon.
        A::Zeigen(A::ZelmRemoteOhneFahrregler, anfrage(" ZelmRemote Nr. 2", "zweiter", Dialoge::Kritisch));
        QCOMPARE(boxen(), QList<QMessageBox*>{box});
        QCOMPARE(box->windowTitle(), QString(" ZelmRemote Nr. 2"));
        QCOMPARE(box->text(), QString("zweiter"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(A::Inhalt(A::ZelmRemoteOhneFahrregler).titel, QString(" ZelmRemote Nr. 2"));

        A::Zeigen(A::DatLadefehler, anfrage("Laden", "anderer"));
        QCOMPARE(boxen().size(), 2);
        QCOMPARE(A::Offen(), 2);

        // Closed by its button, the box goes; the kind then opens a new one.
        QPointer<QMessageBox> weg(box);
        box->buttons().first()->click();
        QTRY_VERIFY(weg.isNull());
        QCOMPARE(boxen().size(), 1);
        QCOMPARE(A::Offen(), 1);
        QVERIFY(!A::IstOffen(A::ZelmRemoteOhneFahrregler));
        QCOMPARE(A::Inhalt(A::ZelmRemoteOhneFahrregler).titel, QString());
        A::Zeigen(A::ZelmRemoteOhneFahrregler, anfrage(" ZelmRemote Nr. 3", "dritter"));
        QCOMPARE(boxen().size(), 2);
        QCOMPARE(A::Offen(), 2);
    }

    // Whatever the rate and whatever the kinds, no more boxes than kinds.
    void aBurstOfEveryKindStaysBounded()
    {
        using A = Aussenhinweise;
        for (int i = 0; i < 200; ++i)
            A::Zeigen(A::Art(i % A::ArtenAnzahl), anfrage(QString::number(i), "x"));
        QCOMPARE(boxen().size(), int(A::ArtenAnzahl));
        QCOMPARE(A::Offen(), int(A::ArtenAnzahl));
        // A kind outside the list shows nothing.
        A::Zeigen(A::ArtenAnzahl, anfrage("y", "y"));
        A::Zeigen(A::Art(-1), anfrage("y", "y"));
        QCOMPARE(boxen().size(), int(A::ArtenAnzahl));
    }

    // Someone types in the operator's window while a phone keeps asking: the
    // box asks not to be activated when it appears, and its updates leave
    // the keyboard where it is.
    void boxesLeaveTheFocusWhereItIs()
    {
        QLineEdit bedienung;
        bedienung.show();
        bedienung.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &bedienung);

        Aussenhinweise::Zeigen(Aussenhinweise::ZelmRemoteOhneFahrregler,
                               anfrage(" ZelmRemote Nr. 1", "Kein Fahrregler angewählt!"));
        QCOMPARE(boxen().size(), 1);
        QVERIFY(boxen().first()->testAttribute(Qt::WA_ShowWithoutActivating));
        // The headless platform activates every window it shows, whatever
        // the window asks; a real desktop keeps the operator's window active.
        bedienung.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &bedienung);

        for (int i = 2; i <= 4; ++i) {
            Aussenhinweise::Zeigen(Aussenhinweise::ZelmRemoteOhneFahrregler,
                                   anfrage(QStringLiteral(" ZelmRemote Nr. %1").arg(i), "Kein Fahrregler angewählt!"));
            QCoreApplication::processEvents();
        }
        QCOMPARE(boxen().size(), 1);
        QCOMPARE(boxen().first()->windowTitle(), QString(" ZelmRemote Nr. 4"));
        // Whatever activation was asked for is delivered with these.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), &bedienung);
        QVERIFY(bedienung.hasFocus());
    }

    // Headless tests: the recorder sees every report, and the kind is open
    // until closed, so a test can tell how many boxes the operator would face.
    void recorderCountsWhatWouldBeOpen()
    {
        using A = Aussenhinweise;
        QList<QPair<A::Art, QString>> gesehen;
        A::RekorderSetzen([&](A::Art art, const Dialoge::Anfrage& a) { gesehen.append({art, a.titel}); });
        A::Zeigen(A::DatTeil1Fehlerhaft, anfrage("a", "1"));
        A::Zeigen(A::DatTeil1Fehlerhaft, anfrage("b", "2"));
        A::Zeigen(A::DatTeil3Fehlerhaft, anfrage("c", "3"));
        QCOMPARE(boxen().size(), 0);
        QCOMPARE(gesehen.size(), 3);
        QCOMPARE(gesehen[1], qMakePair(A::DatTeil1Fehlerhaft, QString("b")));
        QCOMPARE(A::Offen(), 2);
        QCOMPARE(A::Inhalt(A::DatTeil1Fehlerhaft).text, QString("2"));
        A::Schliessen(A::DatTeil1Fehlerhaft);
        QCOMPARE(A::Offen(), 1);
        QVERIFY(A::IstOffen(A::DatTeil3Fehlerhaft));
        A::AlleSchliessen();
        A::RekorderSetzen(nullptr);
        QCOMPARE(A::Offen(), 0);
    }
};

QTEST_MAIN(TestDialogeHinweis)
#include "tst_DialogeHinweis.moc"
