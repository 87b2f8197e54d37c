// The identity line of the Update Device dialog: after a ping answered, the device is asked
// over EtherNet/IP who it is, and the line says what it answered.
#include "app/UComon.h"
#include "lang/texts/BootTexts.h"
#include "update/IdentityLine.h"
#include "update/IpAddress.h"
#include "update/UBootTCP.h"

#include <QLabel>
#include <QPointer>

using namespace boottcp;

void TFBootTCP::Ask_Identity()
{
    const unsigned question = ++m_identityQuestion;
    m_identity = DiscoveryResult();
    const QString address = joinOctets(octets());
    const std::optional<platform::Ipv4Address> host = platform::parseIpv4(address);
    if (!host) {
        // A name that resolved answers a ping, but only addresses are asked.
        m_identity.error = m_state.text(TxtNotAnAddress).arg(address);
        m_identityLine = IdentityLine::Answered;
        showIdentity();
        return;
    }
    m_identityHost = *host;
    m_identityLine = IdentityLine::Asking;
    showIdentity();
    const QPointer<TFBootTCP> self(this);
    DiscoveryQuery query;
    query.hosts = {*host};
    discovery().discover(query, [self, question](const DiscoveryResult &result) {
        if (!self || self->m_identityQuestion != question)
            return;
        self->m_identity = result;
        self->m_identityLine = IdentityLine::Answered;
        self->showIdentity();
    });
}

void TFBootTCP::clearIdentity()
{
    ++m_identityQuestion;
    m_identityLine = IdentityLine::Empty;
    m_identity = DiscoveryResult();
    showIdentity();
}

void TFBootTCP::showIdentity()
{
    IdentityText line;
    if (m_identityLine == IdentityLine::Asking)
        line.text = m_state.text(TxtAskingIdentity);
    else if (m_identityLine == IdentityLine::Answered)
        line = identityText(m_state.Texts, m_identity, m_identityHost);
    L_Identity->setText(line.text);
    L_Identity->setToolTip(line.details);
}
