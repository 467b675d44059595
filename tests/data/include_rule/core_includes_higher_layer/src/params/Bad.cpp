#include "image/BankCompiler.h"
