#include "common/XmlParser.h"
