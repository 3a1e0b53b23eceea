#pragma once
// Helpers of the devserver tests: the server in this process or as its own process, and a plain
// HTTP caller that speaks to it as any client would (real JSON over loopback).

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "devserver/DevServer.h"

namespace vxc::devserver::testing {

using Json = nlohmann::ordered_json;

struct Answer {
    int status = 0;
    Json body;
    std::string text;
};

// Calls the server with an optional bearer token; the body is sent as given.
class Caller {
public:
    explicit Caller(const std::string& baseUrl) : _client(baseUrl) {
        _client.set_tcp_nodelay(true);
        _client.set_read_timeout(10, 0);
    }
    std::optional<std::string> token;

    Answer Send(const std::string& method, const std::string& path, const std::string& body = "",
                std::optional<std::string> bearer = std::nullopt) {
        httplib::Headers headers;
        auto useToken = bearer ? bearer : token;
        if (useToken) headers.emplace("Authorization", "Bearer " + *useToken);
        auto result = [&]() -> httplib::Result {
            if (method == "GET") return _client.Get(path, headers);
            if (method == "POST") return _client.Post(path, headers, body, "application/json");
            if (method == "PATCH") return _client.Patch(path, headers, body, "application/json");
            if (method == "PUT") return _client.Put(path, headers, body, "application/json");
            return _client.Delete(path, headers, body, "application/json");
        }();
        Answer answer;
        if (!result) return answer;
        answer.status = result->status;
        answer.text = result->body;
        answer.body = Json::parse(result->body, nullptr, false);
        return answer;
    }
    Answer Call(const std::string& method, const std::string& path, const Json& body = Json::object()) {
        return Send(method, path, body.dump());
    }

private:
    httplib::Client _client;
};

struct Account {
    std::string email;
    std::string uid;
    std::string access;
    std::string refresh;
    std::string databaseToken;
};

// Registers through the mailbox route and onboards with the first starter alien.
inline Account SignUp(Caller& caller, const std::string& email, const std::string& username,
                      bool onboard = true) {
    Account account;
    account.email = email;
    caller.token.reset();
    EXPECT_EQ(caller.Call("POST", "/user/email/register/request/", {{"email", email}}).status, 200);
    Answer mail = caller.Call("GET", "/control/mailbox?email=" + email);
    EXPECT_EQ(mail.status, 200);
    Answer reg = caller.Call(
        "POST", "/user/email/register/",
        {{"code_candidate", mail.body.value("code", "")}, {"email", email}, {"password", "secret-pw-1"}});
    EXPECT_EQ(reg.status, 200) << reg.text;
    account.uid = reg.body.value("uid", "");
    account.access = reg.body.value("access", "");
    account.refresh = reg.body.value("refresh", "");
    account.databaseToken = reg.body.value("firebase_token", "");
    caller.token = account.access;
    if (onboard) {
        EXPECT_EQ(caller.Call("PATCH", "/user/username/", {{"username", username}}).status, 200);
        EXPECT_EQ(caller.Call("PATCH", "/user/region/", {{"region", "EUROPE"}}).status, 200);
        EXPECT_EQ(caller.Call("POST", "/matches/aliens/onboarding/save/", {{"alien", "gatear"}}).status, 200);
        EXPECT_EQ(caller.Call("PATCH", "/user/onboarded/").status, 200);
    }
    return account;
}

// A devserver in this process with its control routes, seeded draws and a quick opponent.
class InProcessServer {
public:
    // `settings` is laid over the seed's; `log` gets the server's log lines.
    explicit InProcessServer(std::uint64_t seed = 42, Json settings = Json::object(),
                             std::function<void(const std::string&)> log = nullptr) {
        DevServerOptions options;
        options.control = true;
        options.randomSeed = seed;
        options.settings = std::move(settings);
        if (log) options.log = std::move(log);
        _server = std::make_unique<DevServer>(options);
        _server->Start();
    }
    ~InProcessServer() { _server->Stop(); }
    DevServer& Server() { return *_server; }
    std::string BaseUrl() const { return _server->BaseUrl(); }

private:
    std::unique_ptr<DevServer> _server;
};

// vxc-devserver as a child process: started with `--port 0`, its address read from the first
// line it prints; closing its standard input ends it.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> extraArgs = {"--control"}) {
        int in[2];
        int out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe failed");
        _pid = ::fork();
        if (_pid == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            ::close(in[1]);
            ::close(out[0]);
            std::vector<std::string> args{VXC_DEVSERVER_EXE, "--port", "0"};
            args.insert(args.end(), extraArgs.begin(), extraArgs.end());
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        _stdin = in[1];
        _stdout = out[0];
        char c;
        while (::read(_stdout, &c, 1) == 1 && c != '\n') _firstLine += c;
    }
    ~ServerProcess() { Close(); }

    const std::string& FirstLine() const { return _firstLine; }
    // Closes its standard input and waits for it; its exit status.
    int Close() {
        if (_pid <= 0) return _status;
        ::close(_stdin);
        ::close(_stdout);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = -1;
        _status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return _status;
    }

private:
    pid_t _pid = -1;
    int _stdin = -1;
    int _stdout = -1;
    int _status = -1;
    std::string _firstLine;
};

}  // namespace vxc::devserver::testing
