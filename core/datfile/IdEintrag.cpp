#include "datfile/IdEintrag.h"
