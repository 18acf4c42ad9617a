/*
 * Reads a client's XML message into a typed ClientRequest. The document is parsed by
 * parseBrokerXml, and the ROOT envelope is checked (CMD first child, CID last). The CMD text then
 * selects a per-command reader. Each reader looks fields up by the first child of ROOT with that
 * name, so later duplicates and unknown elements are ignored. A required field that is missing or
 * malformed makes the reader return nothing. An optional field is validated only when its element
 * is present, and present-but-malformed also fails.
 */
#include "broker-codec/ClientRequests.h"

#include "broker-codec/BrokerXml.h"

#include <charconv>

namespace broker {

namespace {

// from_chars reads plain decimal only: "12" gives 12, while " 12", "+12", "12a" and values out of
// range fail. For uint32 a '-' sign is rejected too.
template <typename T> std::optional<T> wholeNumber(std::string_view text)
{
    T value {};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> intField(const BrokerElement& root, std::string_view name)
{
    const BrokerElement* element = root.child(name);
    // An element that has children is rejected even when it also has text.
    return element && element->children.empty() ? wholeNumber<std::int32_t>(element->text) : std::nullopt;
}

// Presence is enough: an empty element yields an empty string, while one with children counts as
// missing.
std::optional<std::string> textField(const BrokerElement& root, std::string_view name)
{
    const BrokerElement* element = root.child(name);
    if (!element || !element->children.empty())
        return std::nullopt;
    return element->text;
}

// Pieces are separated by single spaces: "1 2 3" gives {1, 2, 3}, while "1  2", "1 " or an empty
// text leave an empty piece or nothing and fail.
std::optional<std::vector<std::int32_t>> idList(const BrokerElement& root, std::string_view name)
{
    std::optional<std::string> text = textField(root, name);
    if (!text || text->empty())
        return std::nullopt;
    std::vector<std::int32_t> ids;
    std::size_t start = 0;
    while (true) {
        std::size_t space = text->find(' ', start);
        std::optional<std::int32_t> id
            = wholeNumber<std::int32_t>(std::string_view(*text).substr(start, space - start));
        if (!id)
            return std::nullopt;
        ids.push_back(*id);
        if (space == std::string::npos)
            return ids;
        start = space + 1;
    }
}

std::optional<ClientRequest> newUser(const BrokerElement& root)
{
    NewUserRequest request;
    // UID is optional here, but once the element is present it must hold a valid number.
    if (root.child("UID")) {
        request.uid = intField(root, "UID");
        if (!request.uid)
            return std::nullopt;
    }
    auto version = textField(root, "C_VERSION");
    auto name = textField(root, "NAME");
    auto password = textField(root, "PASSWORD");
    auto description = textField(root, "DESC");
    if (!version || !name || !password || !description)
        return std::nullopt;
    request.clientVersion = *version;
    request.name = *name;
    request.password = *password;
    request.description = *description;
    return request;
}

std::optional<ClientRequest> askInfo(const BrokerElement& root)
{
    AskInfoRequest request;
    auto uid = intField(root, "UID");
    if (!uid)
        return std::nullopt;
    request.uid = *uid;
    // WID and ORG are each optional; an element that is present but malformed rejects the whole
    // request.
    if (root.child("WID")) {
        request.workerIds = idList(root, "WID");
        if (!request.workerIds)
            return std::nullopt;
    }
    if (root.child("ORG")) {
        request.organization = textField(root, "ORG");
        if (!request.organization)
            return std::nullopt;
    }
    return request;
}

std::optional<ClientRequest> wSelect(const BrokerElement& root)
{
    WSelectRequest request;
    auto uid = intField(root, "UID");
    auto priority = intField(root, "PRIORITY");
    if (!uid || !priority)
        return std::nullopt;
    request.uid = *uid;
    request.priority = *priority;
    // MAX_CORE is read only alongside WORKER_LIST and is otherwise ignored, so the two are present
    // together or not at all.
    if (root.child("WORKER_LIST")) {
        request.workerIds = idList(root, "WORKER_LIST");
        request.maxCore = intField(root, "MAX_CORE");
        if (!request.workerIds || !request.maxCore)
            return std::nullopt;
    }
    // Unlike other fields, every FILTER is collected in order. Each direct child becomes a
    // name/text pair; deeper elements and the FILTER's own text are dropped.
    for (const BrokerElement& child : root.children) {
        if (child.name != "FILTER")
            continue;
        FilterRequest filter;
        for (const BrokerElement& element : child.children)
            filter.elements.emplace_back(element.name, element.text);
        request.filters.push_back(std::move(filter));
    }
    return request;
}

std::optional<ClientRequest> jSubmit(const BrokerElement& root)
{
    JSubmitRequest request;
    auto uid = intField(root, "UID");
    auto jid = intField(root, "JID");
    auto appName = textField(root, "APPNAME");
    auto appVersion = textField(root, "A_VERSION");
    auto priority = intField(root, "PRIORITY");
    auto argument = textField(root, "ARG");
    if (!uid || !jid || !appName || !appVersion || !priority || !argument)
        return std::nullopt;
    request.uid = *uid;
    request.jid = *jid;
    request.appName = *appName;
    request.appVersion = *appVersion;
    request.priority = *priority;
    request.argument = *argument;
    if (root.child("CORE")) {
        request.cores = intField(root, "CORE");
        if (!request.cores)
            return std::nullopt;
    }
    // ABORTABLE is a flag: it must be empty, and any text or child rejects the request.
    if (const BrokerElement* abortable = root.child("ABORTABLE")) {
        if (!abortable->text.empty() || !abortable->children.empty())
            return std::nullopt;
        request.abortable = true;
    }
    request.avgTime = textField(root, "AVG_TIME");
    request.maxTime = textField(root, "MAX_TIME");
    // AVG_TIME and MAX_TIME must come as a pair; exactly one of them rejects the request.
    if (request.avgTime.has_value() != request.maxTime.has_value())
        return std::nullopt;
    return request;
}

std::optional<ClientRequest> jAbort(const BrokerElement& root)
{
    auto uid = intField(root, "UID");
    auto jid = intField(root, "JID");
    if (!uid || !jid)
        return std::nullopt;
    return JAbortRequest {*uid, *jid};
}

std::optional<ClientRequest> jIn(const BrokerElement& root)
{
    auto uid = intField(root, "UID");
    auto jid = intField(root, "JID");
    auto message = textField(root, "MSG");
    if (!uid || !jid || !message)
        return std::nullopt;
    return JInRequest {*uid, *jid, *message};
}

std::optional<ClientRequest> request(std::string_view command, const BrokerElement& root)
{
    // Commands match exactly and case-sensitively; NEW_CONNECT and EXIT need no fields, and
    // anything else in ROOT is ignored.
    if (command == "NEW_CONNECT")
        return NewConnectRequest {};
    if (command == "EXIT")
        return ExitRequest {};
    if (command == "NEW_USER")
        return newUser(root);
    if (command == "ASK_INFO")
        return askInfo(root);
    if (command == "WSELECT")
        return wSelect(root);
    if (command == "JSUBMIT")
        return jSubmit(root);
    if (command == "JABORT")
        return jAbort(root);
    if (command == "JIN")
        return jIn(root);
    return std::nullopt;
}

} // namespace

std::optional<ReceivedRequest> readClientRequest(std::string_view document)
{
    std::optional<BrokerElement> root = parseBrokerXml(document);
    // At least two children keeps CMD and CID distinct elements; readers search all of ROOT's
    // children, CMD and CID included.
    if (!root || root->name != "ROOT" || root->children.size() < 2 || root->children.front().name != "CMD"
        || root->children.back().name != "CID")
        return std::nullopt;
    // CID is unsigned, so a negative CID fails.
    std::optional<std::uint32_t> cid = wholeNumber<std::uint32_t>(root->children.back().text);
    std::optional<ClientRequest> body = request(root->children.front().text, *root);
    if (!cid || !body)
        return std::nullopt;
    return ReceivedRequest {root->children.front().text, *cid, std::move(*body)};
}

} // namespace broker
