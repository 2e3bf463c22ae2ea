#ifndef SOCATWACHE_H
#define SOCATWACHE_H

#include <QString>

// Ends, when it goes out of scope, every socat that links a pty below the
// given directory: the pairs a test's set-up tool made there are gone even
// when the test fails half-way. Only socats of that directory are touched.
class SocatWache
{
public:
    explicit SocatWache(const QString& verzeichnis);
    ~SocatWache();

    SocatWache(const SocatWache&) = delete;
    SocatWache& operator=(const SocatWache&) = delete;

    // The socats below the directory now running.
    int Anzahl() const;

private:
    QString mVerzeichnis;
};

#endif
