#include "IdEintrag.h"
