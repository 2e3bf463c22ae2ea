#include "mqtt/MQTTAnfrage.h"
