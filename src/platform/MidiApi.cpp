/*
 * Chooses between the ALSA sequencer and JACK and judges port names in either system's form. The
 * stored name and the sequencer address rest on one pattern, so what the first strips is what the
 * second reads. Under ALSA that address is then looked up in the sequencer itself; under JACK the
 * client name before the colon decides without a query.
 */
#include "platform/MidiApi.h"

#include <alsa/asoundlib.h>

#include <cctype>
#include <cstdlib>
#include <regex>

namespace rw {
namespace {

bool IsJack(std::string_view s) {
    if (s.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != "jack"[i]) return false;
    return true;
}

const std::regex& AlsaAddress() {
    // Anchored at the end, so "Synth 2:1 20:0" loses only " 20:0"; static, so the pattern is
    // compiled once.
    static const std::regex r(R"( (\d+):(\d+)$)");
    return r;
}

bool AlsaHardwarePort(int client, int port) {
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) return false;
    snd_seq_port_info_t* info = nullptr;
    snd_seq_port_info_malloc(&info);
    bool hardware = false;
    if (snd_seq_get_any_port_info(seq, client, port, info) >= 0) {
        const unsigned type = snd_seq_port_info_get_type(info);
        hardware = (type & (SND_SEQ_PORT_TYPE_HARDWARE | SND_SEQ_PORT_TYPE_PORT)) != 0;
    }
    snd_seq_port_info_free(info);
    snd_seq_close(seq);
    return hardware;
}

} // namespace

MidiApi ChooseMidiApi(std::string_view setting) {
    const char* env = std::getenv("RIGWRIGHT_MIDI_API");
    return IsJack(setting) || (env && IsJack(env)) ? MidiApi::Jack : MidiApi::Alsa;
}

std::string StoredDeviceName(std::string_view portName) {
    return std::regex_replace(std::string(portName), AlsaAddress(), "");
}

bool AlsaPortAddress(std::string_view portName, int& client, int& port) {
    std::smatch m;
    const std::string name(portName);
    if (!std::regex_search(name, m, AlsaAddress())) return false;
    client = std::stoi(m[1].str());
    port = std::stoi(m[2].str());
    return true;
}

bool LeadsToDevice(MidiApi api, std::string_view portName, std::string_view ownClient) {
    if (api == MidiApi::Jack) {
        const std::string_view client = portName.substr(0, portName.find(':'));
        if (!client.starts_with(ownClient)) return true;
        const std::string_view rest = client.substr(ownClient.size());
        // With ownClient "Rigwright", "Rigwright-01" leaves "-01" and is the program's own, while
        // "Rigwright2" leaves "2" and counts as a device.
        return !(rest.empty() || std::regex_match(std::string(rest), std::regex(R"(-\d+)")));
    }
    int client = 0, port = 0;
    // The left call must come first: it fills client and port, and a name without an address never
    // reaches the sequencer.
    return AlsaPortAddress(portName, client, port) && AlsaHardwarePort(client, port);
}

} // namespace rw
