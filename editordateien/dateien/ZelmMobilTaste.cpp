/*
 * A key is built and destroyed with its members' in-class initial values.
 */
#include "dateien/ZelmMobilTaste.h"

ZelmMobilTaste::ZelmMobilTaste() = default;
ZelmMobilTaste::~ZelmMobilTaste() = default;
