#pragma once

#include <string>

// Hands one message to the pilot's mail program, which shows it for the pilot
// to complete and send. 0 on success; non-zero on any failure, a cancel too.
class MailClient {
public:
    virtual ~MailClient() = default;
    virtual int SendMail(const std::string& body) = 0;
};
