/*
 * Out-of-line definition of the abstract port interface's virtual destructor.
 */
#include "platform/PortBackend.h"

PortBackend::~PortBackend() = default;
