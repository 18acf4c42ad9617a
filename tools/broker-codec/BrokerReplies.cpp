/*
 * Builds each reply the broker sends a client as a BrokerElement tree. start() makes a ROOT whose
 * first field is CMD, each writer then adds its fields, and finish() appends CID last and prints
 * the tree with printBrokerXml. Fields appear in the order of the add calls. Numbers are printed
 * in decimal, and text the client requires passes through required(), which turns an empty value
 * into "-". The few fields that skip required() are the optional JMSG fields, the JMSG message
 * itself and WORKER_LIST.
 */
#include "broker-codec/BrokerReplies.h"

#include "broker-codec/BrokerXml.h"

namespace broker {

namespace {

// Taking std::int64_t lets one function print both the std::uint32_t CID and the std::int32_t ids
// without loss, for example 4294967295 or -1.
std::string number(std::int64_t value)
{
    return std::to_string(value);
}

// ROOT with CMD; the caller adds the fields, finish() the CID.
BrokerElement start(std::string_view command)
{
    BrokerElement root {"ROOT", {}, {}};
    root.add("CMD", std::string(command));
    return root;
}

std::string finish(BrokerElement& root, std::uint32_t cid)
{
    // CID is added after every other field, so it is always the last child of ROOT.
    root.add("CID", number(cid));
    return printBrokerXml(root);
}

// Text for a field the client requires: an empty element reads as missing
// and would make the client take the whole document for an unreadable one,
// so an empty value is sent as "-".
std::string required(std::string_view text)
{
    return text.empty() ? "-" : std::string(text);
}

// Joins the ids with single spaces, so {3, 17, 42} gives "3 17 42". An empty list gives an empty
// string, and the caller does not replace it with "-".
std::string idText(const std::vector<std::int32_t>& ids)
{
    std::string text;
    for (std::int32_t id : ids) {
        if (!text.empty())
            text += ' ';
        text += number(id);
    }
    return text;
}

// The field order shared by JABORT_ACK, JFAIL and JDROP: UID, JID, WID, CODE, then MSG.
void addJobResult(BrokerElement& root, std::int32_t uid, std::int32_t jid, std::int32_t wid,
    std::string_view code, std::string_view msg)
{
    root.add("UID", number(uid));
    root.add("JID", number(jid));
    root.add("WID", number(wid));
    root.add("CODE", required(code));
    root.add("MSG", required(msg));
}

} // namespace

std::string writeInitConnect(std::uint32_t cid, std::string_view connectAddress)
{
    BrokerElement root = start("INIT_CONNECT");
    root.add("CONNECT_ADDRESS", required(connectAddress));
    return finish(root, cid);
}

std::string writeHeartBeat(std::uint32_t cid)
{
    BrokerElement root = start("HEART_BEAT");
    return finish(root, cid);
}

std::string writeInitUser(std::uint32_t cid, std::int32_t uid, std::string_view brokerVersion,
    std::string_view code, std::string_view msg)
{
    BrokerElement root = start("INIT_USER");
    root.add("UID", number(uid));
    root.add("B_VERSION", required(brokerVersion));
    root.add("CODE", required(code));
    root.add("MSG", required(msg));
    return finish(root, cid);
}

std::string writeRejectUser(
    std::uint32_t cid, std::string_view brokerVersion, std::string_view code, std::string_view msg)
{
    BrokerElement root = start("REJECT_USER");
    root.add("B_VERSION", required(brokerVersion));
    root.add("CODE", required(code));
    root.add("MSG", required(msg));
    return finish(root, cid);
}

std::string writeWLost(std::uint32_t cid, std::int32_t uid, std::int32_t wid)
{
    BrokerElement root = start("WLOST");
    root.add("UID", number(uid));
    root.add("WID", number(wid));
    return finish(root, cid);
}

std::string writeWInfo(std::uint32_t cid, std::int32_t uid, const WorkerRecord& worker)
{
    BrokerElement root = start("WINFO");
    root.add("UID", number(uid));
    root.add("WID", number(worker.workerId));
    root.add("INIP", required(worker.internalIp));
    root.add("EXIP", required(worker.externalIp));
    root.add("BROKER_IP", required(worker.brokerIp));
    root.add("BROKER_PORT", required(worker.brokerPort));
    // Flags are sent as "1" or "0", never as empty text.
    root.add("VM", worker.virtualMachine ? "1" : "0");
    root.add("OS", required(worker.os));
    root.add("HOSTNAME", required(worker.hostName));
    root.add("ORG", required(worker.organization));
    root.add("CORE_NUM", number(worker.coreNumber));
    root.add("CORE_AVAILABLE", number(worker.coreAvailable));
    root.add("CORE_USED", number(worker.coreUsed));
    root.add("CPU_SPEED", required(worker.cpuSpeed));
    root.add("CPU_USAGE", required(worker.cpuUsage));
    root.add("RAM_SIZE", required(worker.ramSize));
    root.add("RAM_USAGE", required(worker.ramUsage));
    root.add("INOPS", required(worker.intOps));
    root.add("FLOPS", required(worker.floatOps));
    // One JOB child per job, in vector order, placed between FLOPS and DESC. When the worker has
    // no jobs, no JOB element is written.
    for (const WorkerJobRecord& job : worker.jobs) {
        // add returns the new child, and each job's fields are written into that child rather than
        // into ROOT.
        BrokerElement& element = root.add("JOB");
        element.add("UID", number(job.userId));
        element.add("USER_IP", required(job.userIp));
        element.add("USER_NAME", required(job.userName));
        element.add("TIME", required(job.time));
        element.add("PRIORITY", number(job.priority));
        element.add("LOCKED", job.locked ? "1" : "0");
        element.add("APP_NAME", required(job.appName));
    }
    root.add("DESC", required(worker.description));
    return finish(root, cid);
}

std::string writeWSelectAck(std::uint32_t cid, std::int32_t uid, std::string_view code, std::string_view msg,
    const std::vector<std::int32_t>& workerIds)
{
    BrokerElement root = start("WSELECT_ACK");
    root.add("UID", number(uid));
    root.add("CODE", required(code));
    root.add("MSG", required(msg));
    // Only an exact match with "001" adds the list. Any other code leaves WORKER_LIST out
    // entirely.
    if (code == kSuccessCode)
        root.add("WORKER_LIST", idText(workerIds));
    return finish(root, cid);
}

std::string writeJNext(std::uint32_t cid, std::int32_t uid)
{
    BrokerElement root = start("JNEXT");
    root.add("UID", number(uid));
    return finish(root, cid);
}

std::string writeJSubmitAck(
    std::uint32_t cid, std::int32_t uid, std::int32_t jid, std::string_view code, std::string_view msg)
{
    BrokerElement root = start("JSUBMIT_ACK");
    root.add("UID", number(uid));
    root.add("JID", number(jid));
    root.add("CODE", required(code));
    root.add("MSG", required(msg));
    return finish(root, cid);
}

std::string writeJAbortAck(std::uint32_t cid, std::int32_t uid, std::int32_t jid, std::int32_t wid,
    std::string_view code, std::string_view msg)
{
    BrokerElement root = start("JABORT_ACK");
    addJobResult(root, uid, jid, wid, code, msg);
    return finish(root, cid);
}

std::string writeJAssignDone(std::uint32_t cid, std::int32_t uid, std::int32_t jid)
{
    BrokerElement root = start("JASSIGNDONE");
    root.add("UID", number(uid));
    root.add("JID", number(jid));
    return finish(root, cid);
}

std::string writeJDoing(std::uint32_t cid, std::int32_t uid, std::int32_t jid, std::int32_t wid)
{
    BrokerElement root = start("JDOING");
    root.add("UID", number(uid));
    root.add("JID", number(jid));
    root.add("WID", number(wid));
    return finish(root, cid);
}

std::string writeJMsg(std::uint32_t cid, std::int32_t uid, std::int32_t jid, std::int32_t wid,
    std::string_view msg, std::string_view appName, std::string_view appVersion)
{
    BrokerElement root = start("JMSG");
    root.add("UID", number(uid));
    root.add("JID", number(jid));
    root.add("WID", number(wid));
    // Empty optional fields are left out altogether instead of being sent as "-".
    if (!appName.empty())
        root.add("APPNAME", std::string(appName));
    if (!appVersion.empty())
        root.add("A_VERSION", std::string(appVersion));
    // MSG is added as given, so a JMSG may carry an empty message.
    root.add("MSG", std::string(msg));
    return finish(root, cid);
}

std::string writeJFail(std::uint32_t cid, std::int32_t uid, std::int32_t jid, std::int32_t wid,
    std::string_view code, std::string_view msg)
{
    BrokerElement root = start("JFAIL");
    addJobResult(root, uid, jid, wid, code, msg);
    return finish(root, cid);
}

std::string writeJDrop(std::uint32_t cid, std::int32_t uid, std::int32_t jid, std::int32_t wid,
    std::string_view code, std::string_view msg)
{
    BrokerElement root = start("JDROP");
    addJobResult(root, uid, jid, wid, code, msg);
    return finish(root, cid);
}

std::string writeJDone(std::uint32_t cid, std::int32_t uid, std::int32_t jid, std::int32_t wid,
    std::string_view stime, std::string_view utime, std::string_view ktime)
{
    BrokerElement root = start("JDONE");
    root.add("UID", number(uid));
    root.add("JID", number(jid));
    root.add("WID", number(wid));
    // The three times are sent as the caller's text, with only an empty value replaced by "-".
    root.add("STIME", required(stime));
    root.add("UTIME", required(utime));
    root.add("KTIME", required(ktime));
    return finish(root, cid);
}

} // namespace broker
