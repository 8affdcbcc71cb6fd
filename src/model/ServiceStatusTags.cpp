/*
 * Builds the table that pairs each status-tag source with the service id that selects it, row for
 * row in the enum's order, so a source's StatusTagPosition is also its row here; TavoUpdateTrigger
 * has 0 because no service id selects it.
 */
#include "ServiceStatusTags.h"

#include "TypeIds.h"

const std::array<StatusTagSourceInfo, kStatusTagSourceCount>& StatusTagSources()
{
    // Built once, on the first call.
    static const std::array<StatusTagSourceInfo, kStatusTagSourceCount> sources{{
        {StatusTagSource::AlarmMail, ServiceId::AlarmMail},
        {StatusTagSource::AlarmSms, ServiceId::AlarmSms},
        {StatusTagSource::AlarmSnmpTrap, ServiceId::AlarmSnmpTrap},
        {StatusTagSource::SnmpAgent, ServiceId::SnmpAgent},
        {StatusTagSource::Tavo, ServiceId::Tavo},
        {StatusTagSource::TavoUpdateTrigger, 0},
        {StatusTagSource::ModbusMaster, ServiceId::ModbusMaster},
        {StatusTagSource::ModbusSlave, ServiceId::ModbusSlave},
        {StatusTagSource::DataLogging, ServiceId::DataLogging},
        {StatusTagSource::RESTfulApi, ServiceId::RESTfulApi},
        {StatusTagSource::Dnp3Outstation, ServiceId::Dnp3Outstation},
    }};
    return sources;
}
