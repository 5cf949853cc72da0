/*
 * Reads and switches keyboard layouts by sending sway one message per connection over a Unix
 * socket and parsing the JSON that comes back. read() picks the session's layouts out of the
 * inputs and keeps the identifiers of the keyboards that share them; activate() builds its
 * commands from that list, so it fails until a read has filled it. Both go through ask(), where
 * connecting, sending and receiving draw on a single deadline. A failure comes back as an empty
 * optional or false, without saying which step failed.
 */
#include "SwayLayouts.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace sorviken::desktop::wayland {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kMagic[] = "i3-ipc";
// Leaves out the terminating NUL, which is not sent: 7 - 1 = 6 bytes.
constexpr std::size_t kMagicSize = sizeof kMagic - 1;
// The magic and two 32-bit fields, length and type: 6 + 8 = 14 bytes.
constexpr std::size_t kHeaderSize = kMagicSize + 8;
constexpr std::uint32_t kRunCommand = 0;
constexpr std::uint32_t kGetInputs = 100;
// Far more than any list of inputs: an answer beyond it is not sway's.
constexpr std::uint32_t kLongestAnswer = 16u << 20;

// Owns the socket, so that each early return in ask() closes it. Copies are deleted because two
// owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// Waits for `events` on the socket until the deadline.
bool ready(int socket, short events, Clock::time_point deadline) {
    for (;;) {
        // Worked out anew on each pass, so that signals interrupting poll do not stretch the wait.
        // The cast rounds down: with 0.4 ms left the time counts as up.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd watched{socket, events, 0};
        const int result = poll(&watched, 1, int(left.count()));
        // An error or hang-up also counts as ready, since poll reports these unasked; the send or
        // recv that follows meets the failure.
        if (result > 0) {
            return true;
        }
        if (result < 0 && errno != EINTR) {
            return false;
        }
    }
}

bool sendAll(int socket, const std::string& data, Clock::time_point deadline) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        if (!ready(socket, POLLOUT, deadline)) {
            return false;
        }
        // Without MSG_NOSIGNAL, writing after the other end has closed would raise SIGPIPE, which
        // by default ends the process.
        const ssize_t written = send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno != EINTR && errno != EAGAIN) {
            return false;
        }
        sent += written > 0 ? std::size_t(written) : 0;
    }
    return true;
}

bool receiveAll(int socket, char* data, std::size_t size, Clock::time_point deadline) {
    std::size_t received = 0;
    while (received < size) {
        if (!ready(socket, POLLIN, deadline)) {
            return false;
        }
        const ssize_t got = recv(socket, data + received, size - received, 0);
        // Zero means the other end closed before `size` bytes came. A `size` of zero never gets
        // here and succeeds at once.
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
            return false;
        }
        received += got > 0 ? std::size_t(got) : 0;
    }
    return true;
}

// One message to sway and its answer, in `timeout` in all; none where the
// socket cannot be reached, or the answer is late or not sway's.
std::optional<std::string> ask(const std::string& path, std::uint32_t type,
                               const std::string& payload, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    sockaddr_un address{};
    // A path that just fills sun_path is refused too: the zeroed byte left after the copy is its
    // terminator.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0) {
        return std::nullopt;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    // The socket is non-blocking, so a connection may still be under way; it turns writable once
    // the attempt has ended.
    if (connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
        (errno != EINPROGRESS || !ready(socket.get(), POLLOUT, deadline))) {
        return std::nullopt;
    }
    std::string message(kMagic, kMagicSize);
    // The length counts the payload alone, in the machine's byte order: a request for the inputs
    // is 14 bytes, with length 0 and type 100.
    const std::uint32_t header[2] = {std::uint32_t(payload.size()), type};
    message.append(reinterpret_cast<const char*>(header), sizeof header);
    message += payload;
    if (!sendAll(socket.get(), message, deadline)) {
        return std::nullopt;
    }
    char answerHeader[kHeaderSize];
    if (!receiveAll(socket.get(), answerHeader, kHeaderSize, deadline) ||
        std::memcmp(answerHeader, kMagic, kMagicSize) != 0) {
        return std::nullopt;
    }
    std::uint32_t sizeAndType[2];
    // Copied rather than cast, as the fields start at byte 6, which need not be aligned for 32-bit
    // reads.
    std::memcpy(sizeAndType, answerHeader + kMagicSize, sizeof sizeAndType);
    // The length is checked before it sizes the buffer below; up to 16 MiB is accepted.
    if (sizeAndType[1] != type || sizeAndType[0] > kLongestAnswer) {
        return std::nullopt;
    }
    std::string answer(sizeAndType[0], '\0');
    if (!receiveAll(socket.get(), answer.data(), answer.size(), deadline)) {
        return std::nullopt;
    }
    return answer;
}

// A name in sway's commands, quoted: identifiers hold no quote, but a
// name that did could not end the string early.
std::string quoted(const std::string& text) {
    std::string result = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            result += '\\';
        }
        result += c;
    }
    return result + "\"";
}

} // namespace

std::optional<SwayKeyboards> swayKeyboardsOf(const std::string& inputsJson) {
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(inputsJson));
    if (!document.isArray()) {
        return std::nullopt;
    }
    struct Keyboard {
        std::string identifier;
        QJsonArray names;
        std::size_t active = 0;
    };
    std::vector<Keyboard> keyboards;
    for (const QJsonValue& input : document.array()) {
        const QJsonObject fields = input.toObject();
        const QJsonValue names = fields.value(QStringLiteral("xkb_layout_names"));
        const QJsonValue active = fields.value(QStringLiteral("xkb_active_layout_index"));
        // toInt(-1) yields -1 for a number that is not whole, so an index of 1.5 is dropped, as is
        // 2 where there are two names.
        if (fields.value(QStringLiteral("type")).toString() != QStringLiteral("keyboard") ||
            !names.isArray() || names.toArray().isEmpty() || !active.isDouble() ||
            active.toInt(-1) < 0 || active.toInt() >= names.toArray().size()) {
            continue;
        }
        keyboards.push_back({fields.value(QStringLiteral("identifier")).toString().toStdString(),
                             names.toArray(), std::size_t(active.toInt())});
    }
    const Keyboard* session = nullptr;
    for (const Keyboard& keyboard : keyboards) {
        // Strictly more, so the first wins a tie: of keyboards with 1, 2 and 2 names, the second
        // is taken.
        if (session == nullptr || keyboard.names.size() > session->names.size()) {
            session = &keyboard;
        }
    }
    if (session == nullptr) {
        return std::nullopt;
    }
    SwayKeyboards found;
    for (const QJsonValue& name : session->names) {
        // sway gives the layouts' descriptions only: "English (US)", "Russian".
        found.session.layouts.push_back({{}, name.toString().toStdString()});
    }
    found.session.active = session->active;
    for (const Keyboard& keyboard : keyboards) {
        // Names must match in order too, or one index would mean different layouts on two
        // keyboards. Keyboards without an identifier are left out, so the list can be empty
        // although a session was found.
        if (keyboard.names == session->names && !keyboard.identifier.empty()) {
            found.identifiers.push_back(keyboard.identifier);
        }
    }
    return found;
}

std::string swaySwitchCommand(const std::string& identifier, std::size_t index) {
    return "input " + quoted(identifier) + " xkb_switch_layout " + std::to_string(index);
}

SwayLayouts::SwayLayouts(std::string socketPath, std::chrono::milliseconds timeout)
    : socketPath_(std::move(socketPath)), timeout_(timeout) {}

std::optional<SessionLayouts> SwayLayouts::read() {
    const auto answer = ask(socketPath_, kGetInputs, {}, timeout_);
    if (!answer) {
        return std::nullopt;
    }
    auto found = swayKeyboardsOf(*answer);
    if (!found) {
        return std::nullopt;
    }
    // Replaced only after a good answer; a failed read leaves the earlier list in place.
    keyboards_ = std::move(found->identifiers);
    return std::move(found->session);
}

bool SwayLayouts::activate(std::size_t index) {
    if (keyboards_.empty()) {
        return false;
    }
    std::string commands;
    for (const std::string& keyboard : keyboards_) {
        // For keyboards a and b and index 1: input "a" xkb_switch_layout 1; input "b"
        // xkb_switch_layout 1.
        commands += (commands.empty() ? "" : "; ") + swaySwitchCommand(keyboard, index);
    }
    const auto answer = ask(socketPath_, kRunCommand, commands, timeout_);
    if (!answer) {
        return false;
    }
    // One result for each command: {"success": true} or an error.
    const QJsonDocument results = QJsonDocument::fromJson(QByteArray::fromStdString(*answer));
    // An empty array would pass the loop below with no command confirmed.
    if (!results.isArray() || results.array().isEmpty()) {
        return false;
    }
    for (const QJsonValue& result : results.array()) {
        // A missing or non-boolean "success" reads as false. One failure fails the whole call,
        // though other keyboards may have switched already.
        if (!result.toObject().value(QStringLiteral("success")).toBool()) {
            return false;
        }
    }
    return true;
}

} // namespace sorviken::desktop::wayland
