#ifndef LINKAUFPAAR_H
#define LINKAUFPAAR_H

#include "TestUmgebung.h"
#include "VykLink.h"
#include "files/KonfigurationsWerte.h"

#include <memory>

class NullModemPaar;
class SimVykProgramm;

// The link without any window, on COM 4 as one side of an in-process
// null-modem pair whose other side is a simulated control program (it holds
// its lines up and says nothing until told); its settings come from a plain
// record. Nothing runs by itself: the caller ticks the link and the program.
class LinkAufPaar
{
public:
    LinkAufPaar();
    ~LinkAufPaar();
    LinkAufPaar(const LinkAufPaar&) = delete;
    LinkAufPaar& operator=(const LinkAufPaar&) = delete;

    // One receive tick after the simulated program has had its say.
    void tick();

    TestUmgebung u;
    std::shared_ptr<NullModemPaar> paar;
    KonfigurationsWerte werte;
    VykLink link;
    std::unique_ptr<SimVykProgramm> sim;
};

#endif
