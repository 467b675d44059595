#include "cli/BankReport.h"
