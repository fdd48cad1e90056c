#pragma once
// Real local users for the tests of saves in folders others share, made with useradd
// when the tests run as root and removed afterwards (only those made here). Each side
// of a test runs on a thread of its own that takes its user's credentials by the raw
// system calls, which Linux keeps per thread, or in a child process.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rw::test {

struct RealUser {
    std::string name;
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;

    // Takes this user's credentials for the calling thread (or process, after fork).
    bool Become() const {
        return ::syscall(SYS_setgroups, groups.size(), groups.data()) == 0 &&
               ::syscall(SYS_setresgid, gid, gid, gid) == 0 &&
               ::syscall(SYS_setresuid, uid, uid, uid) == 0;
    }
    // Runs what on a thread of its own as this user.
    template <class Function> void Run(Function&& what) const {
        std::thread side([&] {
            if (!Become()) {
                ADD_FAILURE() << "could not become " << name;
                return;
            }
            what();
        });
        side.join();
    }
};

// The file's owner; a member of its group "band" whose own group is "crew"; a third
// user of crew only; and a stranger to all of them.
class RealUsers {
  public:
    RealUser owner, saver, third, stranger;
    gid_t band = 0, crew = 0;

    // The users, or nothing with why saying what stood in the way.
    static std::unique_ptr<RealUsers> Make(std::string& why) {
        if (::geteuid() != 0) {
            why = "only root can make users";
            return nullptr;
        }
        auto users = std::unique_ptr<RealUsers>(new RealUsers);
        const std::string stem = "rwt" + std::to_string(::getpid());
        const std::string bandName = stem + "b", crewName = stem + "c";
        if (!users->AddGroup(bandName) || !users->AddGroup(crewName)) {
            why = "groupadd failed";
            return nullptr;
        }
        users->band = ::getgrnam(bandName.c_str())->gr_gid;
        users->crew = ::getgrnam(crewName.c_str())->gr_gid;
        const bool made =
            users->AddUser(users->owner, stem + "o", {"-U", "-G", bandName}) &&
            users->AddUser(users->saver, stem + "s", {"-g", crewName, "-G", bandName}) &&
            users->AddUser(users->third, stem + "t", {"-g", crewName}) &&
            users->AddUser(users->stranger, stem + "x", {"-U"});
        if (!made) {
            why = "useradd failed";
            return nullptr;
        }
        return users;
    }

    ~RealUsers() {
        for (const std::string& name : users_) Run({"userdel", name});
        for (const std::string& name : groups_) Run({"groupdel", name});
    }
    RealUsers(const RealUsers&) = delete;
    RealUsers& operator=(const RealUsers&) = delete;

  private:
    RealUsers() = default;

    // Runs a command of the system's own, again while another process holds the user
    // database's lock (a limited number of times); true when it succeeded.
    static bool Run(const std::vector<std::string>& command) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            const pid_t child = ::fork();
            if (child == 0) {
                std::vector<char*> argv;
                for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
                argv.push_back(nullptr);
                ::execvp(argv[0], argv.data());
                ::_exit(127);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
            // Other than "the database is locked" (useradd 1 and 10, groupadd 10).
            if (!WIFEXITED(status) || (WEXITSTATUS(status) != 1 && WEXITSTATUS(status) != 10))
                return false;
        }
        return false;
    }
    bool AddGroup(const std::string& name) {
        if (!Run({"groupadd", name})) return false;
        groups_.push_back(name);
        return true;
    }
    bool AddUser(RealUser& user, const std::string& name, std::vector<std::string> options) {
        std::vector<std::string> command{"useradd", "-M", "-s", "/usr/sbin/nologin"};
        command.insert(command.end(), options.begin(), options.end());
        command.push_back(name);
        if (!Run(command)) return false;
        users_.insert(users_.begin(), name);
        const passwd* pw = ::getpwnam(name.c_str());
        if (!pw) return false;
        user.name = name;
        user.uid = pw->pw_uid;
        user.gid = pw->pw_gid;
        gid_t groups[16];
        int count = 16;
        ::getgrouplist(name.c_str(), pw->pw_gid, groups, &count);
        user.groups.assign(groups, groups + std::max(count, 0));
        return true;
    }

    std::vector<std::string> users_, groups_;
};

} // namespace rw::test
