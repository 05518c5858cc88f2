declare @n int, @s varchar(20) = N'產檔成功'
set @n = (select isnull(max(serial), 0) + 1 from s_invuplog where stno = ?)
if @n > 1 and exists (select 1 from s_invuplog where invno = 'AB00000001')
  update s_invuplog set sts2 = 1, remak = @s + ' ' + convert(varchar(10), getdate(), 111) where invno = 'AB00000001'
else
  insert into s_invuplog (stno, invno, remak, sts2, trndt) values (?, 'AB00000001', @s, 1, getdate())
