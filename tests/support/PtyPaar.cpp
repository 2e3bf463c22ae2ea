/*
 * Starts socat with two raw pty ends linked as a and b in a temporary directory, and is ready once
 * both links exist; the destructor stops socat gently, then by force.
 */
#include "PtyPaar.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QtTest>

PtyPaar::PtyPaar()
{
    const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
    if (socat.isEmpty() || !mDir.isValid())
        return;
    const QString gemeinsam = QStringLiteral(",raw,echo=0,link=");
    mSocat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mSocat.start(socat, {QStringLiteral("pty") + gemeinsam + A(), QStringLiteral("pty") + gemeinsam + B()});
    if (!mSocat.waitForStarted(5000))
        return;
    // Waits up to five seconds, while processing events, for both links.
    mBereit = QTest::qWaitFor([this] { return QFileInfo::exists(A()) && QFileInfo::exists(B()); }, 5000);
}

PtyPaar::~PtyPaar()
{
    if (mSocat.state() != QProcess::NotRunning) {
        mSocat.terminate();
        if (!mSocat.waitForFinished(3000)) {
            mSocat.kill();
            mSocat.waitForFinished(3000);
        }
    }
}
