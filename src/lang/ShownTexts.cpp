#include "lang/ShownTexts.h"

#include "lang/TextIds.h"

#include <algorithm>
#include <initializer_list>

namespace lf {

namespace {

void add(QList<int> &indices, std::initializer_list<int> named) {
    indices.append(QList<int>(named));
}

// first .. first + count - 1.
void addRun(QList<int> &indices, int first, int count) {
    for (int i = 0; i < count; ++i)
        indices << first + i;
}

template <std::size_t N> void addArray(QList<int> &indices, const int (&named)[N]) {
    for (int index : named)
        indices << index;
}

QList<int> collectShown() {
    QList<int> s;
    {
        namespace T = txt::main;
        // Steps 5 to 8 are hidden labels.
        addRun(s, T::kFirstStep, 4);
        add(s, {T::kBegin,
                T::kNoConfiguration,
                T::kUseStep1,
                T::kOpenedConfiguration,
                T::kInfoHint,
                T::kOptionsHint,
                T::kCloseHint,
                T::kNew,
                T::kOpen,
                T::kUpdateDevice,
                T::kProjectNotValid,
                T::kNewVersionLink,
                T::kSetCommunication,
                T::kSetLoRaWANAccess,
                T::kNewHint,
                T::kOpenHint,
                T::kSetCommunicationHint,
                T::kSetLoRaWANAccessHint,
                T::kUpdateDeviceHint,
                T::kPayloadCheckFailed});
    }
    {
        namespace T = txt::newProject;
        add(s, {T::kCaption, T::kSubtitle, T::kNameLabel, T::kOk, T::kCancel, T::kNameNotValid,
                T::kAlreadyExists, T::kNameEmpty, T::kNameHint, T::kOkHint, T::kCancelHint});
    }
    {
        namespace T = txt::openConf;
        add(s, {T::kCaption, T::kSubtitle, T::kListLabel, T::kOk, T::kCancel, T::kListHint,
                T::kOkHint, T::kCancelHint});
    }
    {
        namespace T = txt::options;
        add(s, {T::kCaption,
                T::kSubtitle,
                T::kLanguagePage,
                T::kConnectionPage,
                T::kSelectedLanguage,
                T::kPage,
                T::kPageOf,
                T::kPrevious,
                T::kNext,
                T::kEnableInternet,
                T::kCheckAtStart,
                T::kCheckNow,
                T::kOk,
                T::kCancel,
                T::kNewVersion,
                T::kNoUpdate,
                T::kChangeLanguageFrom,
                T::kChangeLanguageTo,
                T::kChangeLanguageEnd,
                T::kSettingsPage,
                T::kJumpWithEnter,
                T::kAutoSize});
    }
    {
        namespace T = txt::parGen;
        add(s, {T::kCaption, T::kSubtitle, T::kOk, T::kCancel, T::kOkHint, T::kCancelHint,
                T::kEthernetConnectionPanel, T::kLoRaPanel, T::kSerialPanel, T::kEthernetPanel});
        // A caption and its hint, the next entry.
        for (int caption : {T::kDeviceName,
                            T::kDhcpCable,
                            T::kDhcpWiFi,
                            T::kEnableDns,
                            T::kRfBand,
                            T::kNetworkType,
                            T::kActivationMethod,
                            T::kDeviceAddress,
                            T::kJoinEui,
                            T::kNetworkSessionKey,
                            T::kApplicationSessionKey,
                            T::kApplicationKey,
                            T::kAdaptiveDataRate,
                            T::kDataRate,
                            T::kTransmissionType,
                            T::kPayloadSize,
                            T::kFPort,
                            T::kFrequencySubBand,
                            T::kLinkCheck,
                            T::kSerialInterface,
                            T::kBaudRate,
                            T::kParity,
                            T::kStopBits,
                            T::kGateway})
            addRun(s, caption, 2);
        add(s, {T::kPrimaryDns, T::kSecondaryDns, T::kIp, T::kSubnetMask});
        // Four octets: a hint each, a fault each.
        for (int first : {T::kPrimaryDnsFirstHint, T::kSecondaryDnsFirstHint, T::kIpFirstHint,
                          T::kSubnetMaskFirstHint, T::kGatewayFirstHint, T::kPrimaryDnsFirstFault,
                          T::kSecondaryDnsFirstFault, T::kIpFirstFault, T::kSubnetMaskFirstFault,
                          T::kGatewayFirstFault})
            addRun(s, first, 4);
        add(s, {T::kRfBandEmpty, T::kNetworkTypeEmpty, T::kDataRateEmpty, T::kTransmissionTypeEmpty,
                T::kPayloadSizeRange, T::kActivationMethodEmpty, T::kLinkCheckRange,
                T::kStopBitsWithParity});
    }
    {
        namespace T = txt::setAccess;
        add(s, {T::kCaption, T::kSubtitle});
        // Six buttons, each with its hint.
        addRun(s, T::kFirstButton, 6);
        addRun(s, T::kFirstButton + T::kButtonHintOffset, 6);
        add(s, {T::kUplinkTab, T::kDownlinkTab});
        addArray(s, T::kUplinkHeaders);
        addArray(s, T::kDownlinkHeaders);
        addArray(s, T::kUplinkHints);
        addArray(s, T::kDownlinkHints);
        add(s, {T::kPayloadSizeNotSet, T::kDeleteRowQuestion, T::kFaultRow, T::kUplinkStartByte,
                T::kUplinkNumByte, T::kUplinkTime, T::kDownlinkStartByte, T::kDownlinkNumByte,
                T::kUplinkFPort, T::kDownlinkFPort});
    }
    {
        namespace T = txt::boot;
        add(s, {T::kCaption, T::kSubtitle, T::kIpAddress, T::kUpdateOption, T::kReadBack,
                T::kCancel, T::kUpdate, T::kOptionsHint, T::kReadBackHint, T::kCancelHint,
                T::kUpdateHint, T::kDeviceNotFound, T::kCheckTheAddress});
        addRun(s, T::kFirstOption, 3);
        addRun(s, T::kFirstOctetHint, 4);
    }
    {
        namespace T = txt::grid;
        add(s, {T::kOverwriteRow, T::kClipboardDoesNotFit, T::kNothingCopied});
    }
    std::sort(s.begin(), s.end());
    s.erase(std::unique(s.begin(), s.end()), s.end());
    return s;
}

QList<int> collectHidden() {
    QList<int> h;
    addRun(h, txt::main::kFirstStep + 4, 4);
    addRun(h, txt::parGen::kTcpPort, 2);
    addRun(h, txt::parGen::kUdpPort, 2);
    return h;
}

} // namespace

const QList<int> &shownTextIndices() {
    static const QList<int> shown = collectShown();
    return shown;
}

bool isShownText(int index) {
    const QList<int> &shown = shownTextIndices();
    return std::binary_search(shown.begin(), shown.end(), index);
}

const QList<int> &hiddenTextIndices() {
    static const QList<int> hidden = collectHidden();
    return hidden;
}

} // namespace lf
