// One input as a bank file, as `inspect` reads it: decoded and reported as
// text and JSON. An input of another size is refused, then also read padded
// or cut to the nearest bank size, so that every input reaches the fields.

#include "FuzzInput.h"

#include "cli/BankReport.h"
#include "image/BankDecoder.h"

#include <algorithm>

using namespace lf;

namespace {

void decodeAndReport(const QByteArray &bytes) {
    const Result<DecodedBank> bank = decodeBank(bytes);
    const bool bankSize = bytes.size() == 2048 || bytes.size() == 8192;
    fuzz::require(bank.ok() == bankSize, "only the two bank sizes decode");
    if (!bank)
        return;
    cli::bankToText(bank.value());
    cli::bankToJson(bank.value());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes = fuzz::inputBytes(data, size);
    decodeAndReport(bytes);
    if (bytes.size() != 2048 && bytes.size() != 8192) {
        QByteArray fitted(bytes.size() <= 2048 ? 2048 : 8192, '\0');
        const qsizetype kept = qMin(bytes.size(), fitted.size());
        std::copy_n(bytes.constData(), kept, fitted.data());
        decodeAndReport(fitted);
    }
    return 0;
}
