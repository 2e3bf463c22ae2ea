/*
 * Defines the PortBackend destructor out of line as the defaulted one.
 */
#include "PortBackend.h"

PortBackend::~PortBackend() = default;
