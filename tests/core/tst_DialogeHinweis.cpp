#include "seams/Dialoge.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// The real non-blocking box: it is shown, the caller goes on at once, and
// one key has at most one box open.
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

    static Dialoge::Anfrage anfrage(const QString& titel, const QString& text)
    {
        Dialoge::Anfrage a;
        a.art = Dialoge::Warnung;
        a.titel = titel;
        a.text = text;
        return a;
    }

private slots:
    void oneOpenBoxPerKeyAndNoWaiting()
    {
        Dialoge::Hinweis(anfrage("Nr. 1", "erster"), "a");
        QCOMPARE(boxen().size(), 1);
        QMessageBox* box = boxen().first();
        QVERIFY(!box->isModal());
        QCOMPARE(box->windowModality(), Qt::NonModal);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->buttons().first()->text(), QString("OK"));

        // The same key while it is open: the same box with the new text.
        Dialoge::Hinweis(anfrage("Nr. 1", "zweiter"), "a");
        QCOMPARE(boxen().size(), 1);
        QCOMPARE(boxen().first(), box);
        QCOMPARE(box->text(), QString("zweiter"));

        Dialoge::Hinweis(anfrage("Nr. 2", "anderer"), "b");
        QCOMPARE(boxen().size(), 2);

        // Closed by its button, the box goes; the key then opens a new one.
        QPointer<QMessageBox> weg(box);
        box->buttons().first()->click();
        QTRY_VERIFY(weg.isNull());
        QCOMPARE(boxen().size(), 1);
        Dialoge::Hinweis(anfrage("Nr. 1", "dritter"), "a");
        QCOMPARE(boxen().size(), 2);
        for (QMessageBox* b : boxen())
            b->close();
        QTRY_COMPARE(boxen().size(), 0);
    }

    // A phone that keeps asking: the open box takes the new text but does
    // not take the focus back from the operator's window each time.
    void repeatedHintLeavesTheFocusWhereItIs()
    {
        QLineEdit bedienung;
        bedienung.show();
        bedienung.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &bedienung);

        Dialoge::Hinweis(anfrage(" ZelmRemote Nr. 3", "Kein Fahrregler angewählt!"), "fokus");
        QCOMPARE(boxen().size(), 1);
        QMessageBox* box = boxen().first();
        // The first one is brought up like any box.
        QTRY_COMPARE(QApplication::activeWindow(), box);

        bedienung.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &bedienung);
        for (int i = 0; i < 3; ++i) {
            Dialoge::Hinweis(anfrage(" ZelmRemote Nr. 3", "Kein Fahrregler angewählt!"), "fokus");
            QCoreApplication::processEvents();
        }
        QCOMPARE(boxen(), QList<QMessageBox*>{box});
        // Whatever activation was asked for is delivered with these.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), &bedienung);
        QVERIFY(bedienung.hasFocus());
        box->close();
        QTRY_COMPARE(boxen().size(), 0);
    }

    void testsAnswerInstead()
    {
        QList<QString> kennungen;
        Dialoge::HinweisBeantworterSetzen([&](const Dialoge::Anfrage&, const QString& k) { kennungen.append(k); });
        Dialoge::Hinweis(anfrage("x", "y"), "a");
        Dialoge::HinweisBeantworterSetzen(nullptr);
        QCOMPARE(kennungen, QList<QString>{"a"});
        QCOMPARE(boxen().size(), 0);
    }
};

QTEST_MAIN(TestDialogeHinweis)
#include "tst_DialogeHinweis.moc"
