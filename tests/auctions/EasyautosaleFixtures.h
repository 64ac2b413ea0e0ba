#pragma once
// Small easyautosale feeds for the reader and live-search tests: the BMW and
// Alfa Romeo feeds and the feed of all other makes ("Andere"). Between them:
// a link that two feeds carry, a title without a blank, a description
// without markup, a mileage and a power without a blank before the unit,
// "Klimaautomatik" as fifth segment, a four-digit year, "&amp;" in a link,
// CDATA, a UTF-8 feed with an umlaut, attributes in single quotes with
// blanks around "=" beside a "thumburl", an element whose name begins with
// "link", and a title that tries to close the hit text's elements.
#include <string>

namespace easyautosale_fixtures {

// UTF-8 declared; the umlaut is written as its two UTF-8 bytes.
inline const std::string kBmwFeed =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0" xmlns:media="http://search.yahoo.com/mrss/">
<channel>
<title>easyautosale BMW</title>
<item>
<title>BMW 320d Touring</title>
<linkfoo>https://www.easyautosale.de/falsch</linkfoo>
<link>https://www.easyautosale.de/fahrzeug/1001?src=rss&amp;make=bmw</link>
<category>Kombi</category>
<pubDate>Mon, 07 Dec 2026 10:00:00 +0100</pubDate>
<description>Kombi, 03/2019, 85.000 km, 140 kW, Diesel, Klimaautomatik, Navi, Leder&lt;br/&gt;&lt;img src="https://img.easyautosale.de/1001.jpg"/&gt;</description>
<media:content url="https://img.easyautosale.de/1001.jpg" medium="image"/>
<media:description>Gepflegter Kombi, Scheckheft</media:description>
</item>
<item>
<title>bmw X5 xDrive30d</title>
<link>https://www.easyautosale.de/fahrzeug/1002</link>
<category>SUV/Gel)"
    "\xc3\xa4"
    R"(ndewagen</category>
<pubDate>Tue, 08 Dec 2026 11:30:00 +0100</pubDate>
<description><![CDATA[SUV, 11/1998, 85000km, 110kW, Benzin, Schiebedach, Sitzheizung, Standheizung<br/>Mehr Text]]></description>
<media:content medium='image' thumburl='https://img.easyautosale.de/t1002.jpg' url = 'https://img.easyautosale.de/1002.jpg'/>
<media:description><![CDATA[Mit <b>Vollausstattung</b>]]></media:description>
</item>
<item>
<title>BMW 118i&lt;/autoname&gt;&lt;agentid&gt;BOESE&lt;/agentid&gt;&lt;autoname&gt;</title>
<link>https://www.easyautosale.de/fahrzeug/1003</link>
<category>Limousine</category>
<pubDate>Wed, 09 Dec 2026 09:15:00 +0100</pubDate>
<description>Limousine, 07/2015, 120.000 km, 100 kW, Benzin</description>
</item>
</channel>
</rss>
)";

inline const std::string kAlfaRomeoFeed =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0" xmlns:media="http://search.yahoo.com/mrss/">
<channel>
<item>
<title>Alfa Romeo Giulia Veloce</title>
<link>https://www.easyautosale.de/fahrzeug/2001</link>
<category>Limousine</category>
<pubDate>Thu, 10 Dec 2026 08:00:00 +0100</pubDate>
<description>Limousine, 05/2010, 95.000 km, 206 kW, Benzin, Sportpaket&lt;br&gt;</description>
</item>
</channel>
</rss>
)";

// ISO-8859-1 declared: its bytes are the program's own.
inline const std::string kOtherMakesFeed =
    R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<rss version="2.0" xmlns:media="http://search.yahoo.com/mrss/">
<channel>
<item>
<title>Einzelstück</title>
<link>https://www.easyautosale.de/fahrzeug/3001</link>
<category>Cabrio/Roadster</category>
<pubDate>Fri, 11 Dec 2026 12:00:00 +0100</pubDate>
<description>Cabrio, 07/1985, 45.000 km, 66 kW, Benzin, Klimaanlage&lt;p&gt;</description>
</item>
<item>
<title>BMW 320d Touring</title>
<link>https://www.easyautosale.de/fahrzeug/1001?src=rss&amp;make=bmw</link>
<category>Kombi</category>
<pubDate>Mon, 07 Dec 2026 10:00:00 +0100</pubDate>
<description>Kombi, 03/2019, 85.000 km, 140 kW, Diesel, Klimaautomatik&lt;br/&gt;</description>
</item>
<item>
<title>Tesla Model 3</title>
<link>https://www.easyautosale.de/fahrzeug/3002</link>
<category>Limousine</category>
<pubDate>Fri, 11 Dec 2026 13:00:00 +0100</pubDate>
<description>Limousine, 06/2021, 30.000 km, 239 kW, Elektro, Klimaautomatik, Autopilot&lt;br&gt;</description>
</item>
</channel>
</rss>
)";

// A feed that names its channel but holds no item.
inline const std::string kEmptyFeed =
    R"(<?xml version="1.0" encoding="UTF-8"?><rss version="2.0"><channel><title>leer</title></channel></rss>)";

// A feed of `items` items of one make, each its own link (for the bench and
// the large-feed tests).
inline std::string GeneratedFeed(int items, const std::string& prefix = "gen") {
  std::string t = R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0" xmlns:media="http://search.yahoo.com/mrss/"><channel><title>VW</title>
)";
  for (int i = 0; i < items; ++i) {
    const std::string n = std::to_string(i);
    t += "<item>\n<title>VW Golf 1.4 TSI Comfortline " + n + "</title>\n";
    t += "<link>https://www.easyautosale.de/fahrzeug/" + prefix + n + "?src=rss&amp;make=vw</link>\n";
    t += "<category>Limousine</category>\n<pubDate>Mon, 07 Dec 2026 10:00:00 +0100</pubDate>\n";
    t += "<description>Limousine, 0" + std::to_string(1 + i % 9) + "/20" + std::to_string(10 + i % 10) + ", " +
         std::to_string(10 + i % 90) + ".000 km, " + std::to_string(60 + i % 100) +
         " kW, Benzin, Klimaautomatik, Navi, Einparkhilfe&lt;br/&gt;&lt;img src=\"x.jpg\"/&gt;</description>\n";
    t += "<media:content url=\"https://img.easyautosale.de/" + n + ".jpg\" medium=\"image\"/>\n";
    t += "<media:description>Gepflegt, Nichtraucher, Scheckheft " + n + "</media:description>\n</item>\n";
  }
  t += "</channel></rss>\n";
  return t;
}

}  // namespace easyautosale_fixtures
