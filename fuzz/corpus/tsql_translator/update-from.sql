update a set a.crtXml = getdate(), a.ReupDT = null from P_INVDTL a inner join p_salsth b on a.stno = b.stno and a.salno = b.salno where a.invno in ('AB00000001', 'AB00000002') and datediff(day, a.saldt, getdate()) <= 7;
delete s from s_invuplog s join P_INVDTL p on s.invno = p.invno where p.void = 1
